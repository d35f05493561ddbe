// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/bytebuffer.h"

#include <cstdlib>
#include <new>
#include <utility>

namespace quiz {

ByteBuffer::~ByteBuffer()
{
    std::free(data_);
}

// The source is left null and empty, so its destructor frees nothing and the block has one owner.
ByteBuffer::ByteBuffer(ByteBuffer &&other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0))
{}

ByteBuffer &ByteBuffer::operator=(ByteBuffer &&other) noexcept
{
    // Without this test a self-move would free the block and keep the dangling pointer.
    if (this != &other) {
        std::free(data_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void ByteBuffer::resize(std::size_t size)
{
    if (size == 0) {
        std::free(std::exchange(data_, nullptr));
        size_ = 0;
        return;
    }
    if (size > max_size())
        throw std::bad_alloc();
    // The result is held apart from data_: when realloc fails, the old block is still allocated
    // and must stay owned.
    void *const moved = std::realloc(data_, size);
    if (moved == nullptr) {
        if (size > size_)
            throw std::bad_alloc();
        // A shrink the heap refused: the block keeps its room, and only the size tells less.
        size_ = size;
        return;
    }
    data_ = static_cast<char *>(moved);
    size_ = size;
}

} // namespace quiz
