// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/locate.h"

#include "checker/utf8path.h"

#include "quiz/loader.h"

#include <algorithm>
#include <cctype>

namespace checker {

namespace {

// The name as a folding file system compares it.
std::string folded(std::string_view name)
{
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.remove_suffix(1);
    std::string fold;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name.substr(i, 3) == "\xE2\x84\xAA") { // KELVIN SIGN
            fold += 'k';
            i += 2;
        } else if (name.substr(i, 2) == "\xC5\xBF") { // LATIN SMALL LETTER LONG S
            fold += 's';
            i += 1;
        } else {
            fold += static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
        }
    }
    return fold;
}

// The open dialog's filter, *.tst, matches regardless of case on the desktop it was made for.
bool isTitleFileName(const std::filesystem::path &file)
{
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".tst";
}

} // namespace

Located locateTitleFile(const std::filesystem::path &given)
{
    std::error_code error;
    if (!std::filesystem::exists(given, error))
        return {Located::Problem::NotFound, {}, {}};
    if (!std::filesystem::is_directory(given, error))
        return {Located::Problem::None, given, {}}; // named on purpose: taken whatever it is called

    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(given, error)) {
        if (entry.is_regular_file(error) && isTitleFileName(entry.path()))
            names.push_back(utf8Of(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    if (names.empty())
        return {Located::Problem::NoTitleFile, {}, {}};
    if (names.size() > 1)
        return {Located::Problem::SeveralTitleFiles, {}, names};
    return {Located::Problem::None, given / pathFromUtf8(names.front()), {}};
}

std::filesystem::path withoutTrailingSlash(std::filesystem::path path)
{
    while (!path.has_filename() && path.has_relative_path())
        path = path.parent_path();
    return path;
}

bool sameFileName(std::string_view a, std::string_view b)
{
    return folded(a) == folded(b);
}

bool opensWithTest(std::string_view name)
{
    // A name that ends in ".tst" as a folding file system reads it (".TST", "a.tst.") is one more
    // title file there.
    return folded(name).ends_with(".tst") || sameFileName(name, quiz::KeyFile) ||
           sameFileName(name, quiz::QuestionFile) || sameFileName(name, quiz::AnswerFile);
}

} // namespace checker
