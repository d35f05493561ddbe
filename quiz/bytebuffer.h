// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace quiz {

// A file's bytes in one block of the C heap. Unlike a std::string it can give back the end of
// its block without copying what it keeps (a shrinking realloc stays in place), and it leaves
// new bytes unwritten, so a block is resident only as far as a read has filled it.
class ByteBuffer {
public:
    ByteBuffer() = default;
    ~ByteBuffer();
    ByteBuffer(ByteBuffer &&other) noexcept;
    ByteBuffer &operator=(ByteBuffer &&other) noexcept;
    ByteBuffer(const ByteBuffer &) = delete;
    ByteBuffer &operator=(const ByteBuffer &) = delete;

    char *data() { return data_; }
    const char *data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::string_view view() const { return {data_, size_}; }
    static constexpr std::size_t max_size() { return std::numeric_limits<std::ptrdiff_t>::max(); }

    // Bytes past the old size are unwritten. Growing throws std::bad_alloc when memory runs out
    // (the bytes stay as they were); shrinking never fails: at worst the block stays as large.
    void resize(std::size_t size);

private:
    char *data_ = nullptr;
    std::size_t size_ = 0;
};

// The blocks that a bank's or a report's texts are views into, shared between copies: a copy's
// texts stay valid however long it outlives the original.
using HeldBytes = std::vector<std::shared_ptr<const ByteBuffer>>;

} // namespace quiz
