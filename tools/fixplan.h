#pragma once

#include "utf8text.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace checker {

// What the fixer changes, and nothing else: the encoding, the line ends, and in the key file
// the blanks around a key and the empty lines at its end.
enum class ChangeKind { Recoded, LineEndFromLf, LineEndFromCr, KeyBlanksRemoved, EmptyKeyLineRemoved };

struct Change {
    std::string file;
    std::int32_t line = 0; // as an editor counts: every line end counts, a lone LF too
    std::int32_t lastLine = 0;
    ChangeKind kind = ChangeKind::Recoded;
    std::string before; // the key line, Windows-1251, for KeyBlanksRemoved
    std::string after;
};
bool sameKind(const Change &a, const Change &b);

struct FixedFile {
    std::string name;
    std::string bytes;
};

struct UncodableAt {
    std::string file;
    std::int32_t line = 0;
    Uncodable character;
};

// The corrected files, held in memory until the copy is written.
struct FixPlan {
    std::vector<FixedFile> files;      // the members that could be read, in load order
    std::vector<std::string> skipped;  // members that could not be read: not copied
    std::vector<Change> changes;
    std::vector<UncodableAt> uncodable;     // any of these refuses the whole fix
    std::optional<std::string> titleUnreadable; // the read error: without it there is no test to copy
};

FixPlan planFix(const std::filesystem::path &titleFile);

bool refused(const FixPlan &plan);

} // namespace checker
