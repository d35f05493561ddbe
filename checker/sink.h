// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace checker {

// Where a format writer puts its text, piece by piece: an export is written to its file as it is
// made, so a large test never stands in memory a second time as one text.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void put(std::string_view text) = 0;

    Sink &operator<<(std::string_view text)
    {
        put(text);
        return *this;
    }
    Sink &operator<<(char c) { return *this << std::string_view(&c, 1); }
};

class StringSink final : public Sink {
public:
    void put(std::string_view text) override { text_ += text; }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

// All a writer puts, as one text.
template <typename Write>
std::string textOf(const Write &write)
{
    StringSink sink;
    write(sink);
    return sink.take();
}

// The text with each of specials put as escape(sink, c) puts it; the runs between them go out
// whole, so a long text is never copied.
template <typename Escape>
void putEscaped(Sink &sink, std::string_view text, std::string_view specials, const Escape &escape)
{
    while (!text.empty()) {
        const auto special = text.find_first_of(specials);
        sink << text.substr(0, special);
        if (special == std::string_view::npos)
            break;
        escape(sink, text[special]);
        text.remove_prefix(special + 1);
    }
}

// The text gathered into pieces for a writer that gives 0 or an errno. The first failure stops
// the text (Stopped is thrown): the rest is not wanted.
class BufferedSink final : public Sink {
public:
    struct Stopped {};

    explicit BufferedSink(std::function<int(std::string_view)> write) : write_(std::move(write))
    {
        buffer_.reserve(Capacity);
    }

    void put(std::string_view text) override
    {
        if (buffer_.size() + text.size() > Capacity)
            flush();
        if (text.size() >= Capacity)
            check(write_(text));
        else
            buffer_ += text;
    }
    void flush()
    {
        check(write_(buffer_));
        buffer_.clear();
    }
    int error() const { return error_; }

private:
    static constexpr std::size_t Capacity = std::size_t{1} << 16;

    void check(int error)
    {
        if (error != 0) {
            error_ = error;
            throw Stopped{};
        }
    }

    std::function<int(std::string_view)> write_;
    std::string buffer_;
    int error_ = 0;
};

} // namespace checker
