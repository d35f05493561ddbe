#include "locate.h"

#include "utf8path.h"

#include <algorithm>
#include <cctype>

namespace checker {

namespace {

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

} // namespace checker
