// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quiz/bytebuffer.h"
#include "quiz/textfile.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace quiz {

// Fills up to size bytes at into and returns how many it gave, 0 at the end; throws on failure.
using ReadSome = std::function<std::size_t(char *into, std::size_t size)>;

// The most that the read after a file's size at opening may bring.
inline constexpr std::size_t LastReadSize = 64 * 1024;

// Reads a file once: the size it had when it was opened, then one last read. That read shows
// the end, or brings up to LastReadSize bytes of what came since (an editor still saving) or of
// a file that tells no size (procfs); either way reading stops there, so a growing file costs
// no more than its size at opening. A file that shrank gives what it still held. No memory for
// the bytes throws std::bad_alloc.
std::string readBounded(std::size_t sizeAtOpening, const ReadSome &readSome);

// The same into a block whose end can be given back once the reader knows what it keeps, a piece
// at a time, as far as the reader asks: a file refused at its start is not read
// to its end. The block has room for it all from the start, so the lines seen stay where they
// are, but it is written, and so resident, only as far as it was read.
class BoundedBlockRead final : public GrowingBytes {
public:
    static constexpr std::size_t PieceSize = 1024 * 1024;

    BoundedBlockRead(std::size_t sizeAtOpening, ReadSome readSome);
    std::string_view got() const override { return {block_->data(), got_}; }
    bool more() override;
    const std::shared_ptr<ByteBuffer> &block() const { return block_; }

private:
    std::shared_ptr<ByteBuffer> block_ = std::make_shared<ByteBuffer>();
    std::size_t sizeAtOpening_ = 0;
    ReadSome readSome_;
    std::size_t got_ = 0;
    bool ended_ = false;
};

} // namespace quiz
