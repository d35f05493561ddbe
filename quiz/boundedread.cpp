// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/boundedread.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace quiz {

namespace {

// Room for the size at opening and the last read, so that what it brings never needs a second,
// larger buffer.
template <typename Bytes>
void makeRoom(Bytes &bytes, std::size_t sizeAtOpening)
{
    // A size no block can hold is a lack of memory too, not a length error of the library's.
    if (sizeAtOpening > bytes.max_size() - LastReadSize)
        throw std::bad_alloc();
    bytes.resize(sizeAtOpening + LastReadSize);
}

// The next read at got: up to piece bytes of the size at opening, then the one last read. ended
// is set once no read may follow.
std::size_t readNext(char *block, std::size_t got, std::size_t sizeAtOpening, std::size_t piece,
                     const ReadSome &readSome, bool &ended)
{
    if (got < sizeAtOpening) {
        const std::size_t given = readSome(block + got, std::min(piece, sizeAtOpening - got));
        ended = given == 0;
        return given;
    }
    ended = true;
    return readSome(block + got, LastReadSize);
}

} // namespace

std::string readBounded(std::size_t sizeAtOpening, const ReadSome &readSome)
{
    std::string bytes;
    makeRoom(bytes, sizeAtOpening);
    std::size_t got = 0;
    for (bool ended = false; !ended;)
        got += readNext(bytes.data(), got, sizeAtOpening, std::numeric_limits<std::size_t>::max(), readSome, ended);
    bytes.resize(got);
    return bytes;
}

BoundedBlockRead::BoundedBlockRead(std::size_t sizeAtOpening, ReadSome readSome)
    : sizeAtOpening_(sizeAtOpening), readSome_(std::move(readSome))
{
    makeRoom(*block_, sizeAtOpening);
}

bool BoundedBlockRead::more()
{
    while (!ended_) {
        const std::size_t given = readNext(block_->data(), got_, sizeAtOpening_, PieceSize, readSome_, ended_);
        got_ += given;
        if (given != 0)
            return true;
    }
    return false;
}

} // namespace quiz
