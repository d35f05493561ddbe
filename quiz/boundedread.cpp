// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/boundedread.h"

#include <new>

namespace quiz {

namespace {

template <typename Bytes>
Bytes readBoundedAs(std::size_t sizeAtOpening, const ReadSome &readSome)
{
    Bytes bytes;
    // A size no block can hold is a lack of memory too, not a length error of the library's.
    if (sizeAtOpening > bytes.max_size() - LastReadSize)
        throw std::bad_alloc();
    // Room for the last read as well, so that what it brings never needs a second, larger buffer.
    bytes.resize(sizeAtOpening + LastReadSize);
    std::size_t got = 0;
    while (got < sizeAtOpening) {
        const std::size_t given = readSome(bytes.data() + got, sizeAtOpening - got);
        if (given == 0) {
            bytes.resize(got);
            return bytes;
        }
        got += given;
    }
    got += readSome(bytes.data() + got, LastReadSize);
    bytes.resize(got);
    return bytes;
}

} // namespace

std::string readBounded(std::size_t sizeAtOpening, const ReadSome &readSome)
{
    return readBoundedAs<std::string>(sizeAtOpening, readSome);
}

ByteBuffer readBoundedBlock(std::size_t sizeAtOpening, const ReadSome &readSome)
{
    return readBoundedAs<ByteBuffer>(sizeAtOpening, readSome);
}

} // namespace quiz
