// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quiz/bytebuffer.h"
#include "quiz/testbank.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

namespace quiz {

// The lines a reader keeps of one file, left where they are in the block the file was read
// into: keeping a line copies nothing. When the reading ends, failed or not, the block is cut
// after the last line kept, and if the bytes between kept lines come to much, the kept lines
// are first moved together at its start: what stays is about what was kept.
class KeptLines {
public:
    // The block goes to owners at once: these are the only allocations, so once a line is
    // kept, its view stays valid whatever happens next.
    // The block is that of a file being read (BoundedBlockRead), as far as it was read.
    KeptLines(std::shared_ptr<ByteBuffer> block, HeldBytes &owners);
    ~KeptLines();
    KeptLines(const KeptLines &) = delete;
    KeptLines &operator=(const KeptLines &) = delete;

    // Stores line, a view into the block, in slot; the slot is moved along with the line's bytes.
    // Lines are kept in the order they stand in the file; at most MaxAnswerLines of them.
    void keep(std::string_view &slot, std::string_view line) noexcept;

private:
    struct Kept {
        std::string_view *slot = nullptr;
        std::size_t at = 0; // offset in the block
        std::size_t size = 0;
    };

    void pack() noexcept;

    std::shared_ptr<ByteBuffer> block_;
    std::array<Kept, MaxAnswerLines> kept_{};
    std::size_t count_ = 0;
    std::size_t keptBytes_ = 0;
    std::size_t end_ = 0;     // just past the last line kept
    bool movable_ = true;     // false once a line came before the end of one kept earlier
    bool overflowed_ = false; // more lines than kept_ has room for
};

} // namespace quiz
