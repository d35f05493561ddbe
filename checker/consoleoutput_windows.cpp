// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/consoleoutput.h"

#include <cstddef>
#include <string>

#include <windows.h>

namespace checker {

namespace {

// Written in pieces of this size; a console takes no more than about 64 KiB in one call.
constexpr std::size_t chunk = 8192;

// The length of the longest prefix that ends on a whole UTF-8 character. A lead byte near the
// end whose character is not complete yet stays back; anything else (invalid bytes too) goes.
std::size_t wholeCharacters(const std::string &bytes)
{
    const std::size_t size = bytes.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for its lead
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

bool writeConsole(HANDLE console, const char *bytes, std::size_t count)
{
    if (count == 0)
        return true;
    const int wide = ::MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(count), nullptr, 0);
    if (wide <= 0)
        return false;
    std::wstring text(static_cast<std::size_t>(wide), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(count), text.data(), wide);
    const wchar_t *next = text.data();
    DWORD left = static_cast<DWORD>(text.size());
    while (left > 0) {
        DWORD written = 0;
        if (!::WriteConsoleW(console, next, left, &written, nullptr) || written == 0)
            return false;
        next += written;
        left -= written;
    }
    return true;
}

bool writeBytes(HANDLE file, const char *bytes, std::size_t count)
{
    while (count > 0) {
        DWORD written = 0;
        if (!::WriteFile(file, bytes, static_cast<DWORD>(count), &written, nullptr) || written == 0)
            return false;
        bytes += written;
        count -= written;
    }
    return true;
}

} // namespace

ConsoleOutput::ConsoleOutput(void *handle) : m_handle(handle)
{
    DWORD mode = 0;
    m_console = handle && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

ConsoleOutput::~ConsoleOutput()
{
    // What is left is written even when it ends inside a character.
    if (m_console)
        writeConsole(m_handle, m_pending.data(), m_pending.size());
    else if (m_handle && m_handle != INVALID_HANDLE_VALUE)
        writeBytes(m_handle, m_pending.data(), m_pending.size());
}

ConsoleOutput::int_type ConsoleOutput::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    m_pending.push_back(traits_type::to_char_type(c));
    if (m_pending.size() >= chunk && !writeOut())
        return traits_type::eof();
    return c;
}

std::streamsize ConsoleOutput::xsputn(const char *text, std::streamsize count)
{
    m_pending.append(text, static_cast<std::size_t>(count));
    if (m_pending.size() >= chunk && !writeOut())
        return 0;
    return count;
}

int ConsoleOutput::sync()
{
    return writeOut() ? 0 : -1;
}

bool ConsoleOutput::writeOut()
{
    if (!m_handle || m_handle == INVALID_HANDLE_VALUE) {
        m_pending.clear();
        return false;
    }
    if (!m_console) {
        const bool written = writeBytes(m_handle, m_pending.data(), m_pending.size());
        m_pending.clear();
        return written;
    }
    const std::size_t whole = wholeCharacters(m_pending);
    const bool written = writeConsole(m_handle, m_pending.data(), whole);
    m_pending.erase(0, whole);
    return written;
}

} // namespace checker
