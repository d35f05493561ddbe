// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/keptlines.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quiz {

KeptLines::KeptLines(std::shared_ptr<ByteBuffer> block, HeldBytes &owners) : block_(std::move(block))
{
    owners.push_back(block_);
}

KeptLines::~KeptLines()
{
    pack();
}

void KeptLines::keep(std::string_view &slot, std::string_view line) noexcept
{
    if (line.empty()) {
        slot = {}; // nothing to carry along, and no view into the block left behind
        return;
    }
    slot = line;
    if (count_ == kept_.size()) {
        overflowed_ = true; // a slot not followed: the block must stay where and as it is
        return;
    }
    const auto at = static_cast<std::size_t>(line.data() - block_->data());
    if (at < end_)
        movable_ = false;
    kept_[count_++] = {&slot, at, line.size()};
    keptBytes_ += line.size();
    end_ = std::max(end_, at + line.size());
}

void KeptLines::pack() noexcept
{
    if (overflowed_)
        return;
    ByteBuffer &block = *block_;
    // Moving the lines together pays only where much lies between them: the last pair of a
    // long title file, say. Line breaks between the lines are left alone.
    if (movable_ && end_ - keptBytes_ > keptBytes_ / 8) {
        std::size_t to = 0;
        for (std::size_t i = 0; i < count_; ++i) {
            Kept &line = kept_[i];
            std::memmove(block.data() + to, block.data() + line.at, line.size);
            line.at = to;
            to += line.size;
        }
        end_ = to;
    }
    // The cut stays in place, but the views are made again all the same, in case the heap moved it.
    block.resize(end_);
    for (std::size_t i = 0; i < count_; ++i)
        *kept_[i].slot = std::string_view(block.data() + kept_[i].at, kept_[i].size);
}

} // namespace quiz
