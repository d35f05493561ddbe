// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A strict reader of the little XML the exports write: elements, attributes, text and the five
// entities, well-formedness checked on the way, so a test can look inside what it parsed.

#include "quiz/utf8.h"

#include <cctype>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Turns XML text into a tree of owned strings by recursive descent. xmlOutline() builds a reader
// for one pass: read() checks the encoding, steps over a declaration, then lets element() call
// itself for each nested element, with name() and decoded() supplying names and character data.
// These share one cursor, pos_, which only moves forward, so the order of calls decides what is
// read next. The first failure stores a message in error_ and travels up as false, and read() then
// gives back an empty root with that message.
struct XmlElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text; // the element's own character data, entities decoded
    std::vector<XmlElement> children;

    // Looks at direct children only and gives the first match, or null. The pointer leads into
    // children, so it lasts only while that vector is left unchanged.
    const XmlElement *find(std::string_view child) const
    {
        for (const auto &c : children) {
            if (c.name == child)
                return &c;
        }
        return nullptr;
    }
};

struct XmlOutline {
    XmlElement root;
    std::string error; // empty when the document is well formed
};

class XmlOutlineReader {
public:
    explicit XmlOutlineReader(std::string_view xml) : xml_(xml) {}

    XmlOutline read()
    {
        XmlOutline outline;
        // The whole input is checked before parsing, so the later steps can go byte by byte: all
        // the markup they look for is ASCII, which never occurs inside a longer UTF-8 sequence.
        for (std::string_view rest = xml_; !rest.empty();) {
            const auto decoded = quiz::decodeUtf8(rest);
            if (!decoded.valid)
                return {{}, "not UTF-8"};
            rest.remove_prefix(decoded.length);
        }
        if (xml_.starts_with("<?xml")) {
            pos_ = xml_.find("?>");
            if (pos_ == std::string_view::npos)
                return {{}, "unfinished declaration"};
            pos_ += 2;
        }
        skipBlanks();
        if (!element(outline.root))
            return {{}, error_};
        skipBlanks();
        if (pos_ != xml_.size())
            return {{}, "text after the root element"};
        return outline;
    }

private:
    // Always returns false, so a caller can record the error and give up in one statement. The
    // position is a byte offset; for errors from decoded() it is where the text run starts, or the
    // attribute's '=', as pos_ has not moved yet.
    bool fail(std::string why)
    {
        error_ = std::move(why) + " at " + std::to_string(pos_);
        return false;
    }
    void skipBlanks()
    {
        while (pos_ < xml_.size() && std::string_view(" \t\r\n").find(xml_[pos_]) != std::string_view::npos)
            ++pos_;
    }
    std::string name()
    {
        const auto start = pos_;
        while (pos_ < xml_.size() && (std::isalnum(static_cast<unsigned char>(xml_[pos_])) || xml_[pos_] == '_' ||
                                      xml_[pos_] == '-' || xml_[pos_] == ':'))
            ++pos_;
        return std::string(xml_.substr(start, pos_ - start));
    }
    bool decoded(std::string_view raw, std::string &out)
    {
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '<')
                return fail("raw < in text");
            if (raw[i] != '&') {
                // Without the cast, bytes from 0x80 up could be negative where char is signed and
                // be refused as control characters.
                if (static_cast<unsigned char>(raw[i]) < 0x20 &&
                    std::string_view("\t\r\n").find(raw[i]) == std::string_view::npos)
                    return fail("control character");
                out += raw[i];
                continue;
            }
            const auto end = raw.find(';', i);
            if (end == std::string_view::npos)
                return fail("unfinished entity");
            const auto entity = raw.substr(i + 1, end - i - 1);
            static const std::map<std::string_view, char> Entities = {
                {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
            const auto known = Entities.find(entity);
            if (known == Entities.end())
                return fail("unknown entity");
            out += known->second;
            // The loop's ++i then steps past the ';', so nothing is decoded twice: "&amp;lt;"
            // gives "&lt;".
            i = end;
        }
        return true;
    }
    bool element(XmlElement &into)
    {
        if (pos_ >= xml_.size() || xml_[pos_] != '<')
            return fail("no element");
        ++pos_;
        into.name = name();
        if (into.name.empty())
            return fail("no element name");
        for (;;) {
            skipBlanks();
            if (xml_.substr(pos_, 2) == "/>") {
                pos_ += 2;
                return true;
            }
            if (pos_ < xml_.size() && xml_[pos_] == '>') {
                ++pos_;
                break;
            }
            const auto attribute = name();
            if (attribute.empty() || pos_ + 1 >= xml_.size() || xml_[pos_] != '=' ||
                (xml_[pos_ + 1] != '"' && xml_[pos_ + 1] != '\''))
                return fail("bad attribute");
            const char quote = xml_[pos_ + 1];
            // pos_ stands on '='. For a="x" it is 1 and end is 4, so the value is 4 - 1 - 2 = 1
            // byte long.
            const auto end = xml_.find(quote, pos_ + 2);
            if (end == std::string_view::npos)
                return fail("unfinished attribute");
            std::string value;
            if (!decoded(xml_.substr(pos_ + 2, end - pos_ - 2), value))
                return false;
            if (!into.attributes.emplace(attribute, value).second)
                return fail("attribute twice");
            pos_ = end + 1;
        }
        for (;;) {
            const auto next = xml_.find('<', pos_);
            if (next == std::string_view::npos)
                return fail("unclosed <" + into.name + ">");
            // Text around children gathers in one string: <a>x<b/>y</a> gives "xy".
            if (!decoded(xml_.substr(pos_, next - pos_), into.text))
                return false;
            pos_ = next;
            if (xml_.substr(pos_, 2) == "</") {
                pos_ += 2;
                if (name() != into.name || pos_ >= xml_.size() || xml_[pos_] != '>')
                    return fail("mismatched end of <" + into.name + ">");
                ++pos_;
                // Blanks alone beside children are taken as indentation and dropped; an element
                // without children keeps them.
                const auto blank = into.text.find_first_not_of(" \t\r\n");
                if (!into.children.empty() && blank == std::string::npos)
                    into.text.clear();
                return true;
            }
            into.children.emplace_back();
            // The reference stays good during the call, which adds only to the child's own
            // children.
            if (!element(into.children.back()))
                return false;
        }
    }

    std::string_view xml_;
    std::size_t pos_ = 0;
    std::string error_;
};

inline XmlOutline xmlOutline(std::string_view xml)
{
    return XmlOutlineReader(xml).read();
}
