/*
 * Works out the corrected bytes of a test's files in memory and writes nothing to disk. planFix
 * takes the members in load order and gives each to a FileFixer, which splits it into lines,
 * recodes those in UTF-8, tidies the key file and joins everything with CR LF. Changes and
 * characters that cannot be coded are added to the one plan all the fixers share. refused() must
 * be asked before the plan's files are used.
 */
#include "fixplan.h"

#include "lineruns.h"
#include "linebreaks.h"
#include "testfiles.h"

#include "quiz/error.h"
#include "quiz/filebytes.h"

#include <algorithm>
#include <tuple>

namespace checker {

bool sameKind(const Change &a, const Change &b)
{
    // File and line numbers are left out, so the same change made in different places counts as
    // one kind.
    return std::tie(a.kind, a.before, a.after) == std::tie(b.kind, b.before, b.after);
}

bool refused(const FixPlan &plan)
{
    return plan.titleUnreadable || !plan.uncodable.empty();
}

namespace {

std::string withoutBlanks(const std::string &text)
{
    // Blanks inside the text stay: " 1 2 " gives "1 2". Text of blanks alone gives an empty
    // string.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

class FileFixer {
public:
    FileFixer(FixPlan &plan, std::string name) : plan_(plan), name_(std::move(name)) {}

    std::string fixed(std::string_view bytes)
    {
        // Changes of earlier files lie before this index, and the sort below must not touch them.
        const auto firstChange = plan_.changes.size();
        auto text = splitAtAnyLineEnd(bytes);
        for (std::size_t i = 0; i < text.lines.size(); ++i)
            fixLine(text.lines[i], static_cast<std::int32_t>(i) + 1);
        // Done before the line ends, so that a removed line is not also noted for its line end.
        if (name_ == KeyFile)
            dropEmptyLinesAtEnd(text);
        for (std::size_t i = 0; i < text.lines.size(); ++i)
            fixLineEnd(text.lines[i], static_cast<std::int32_t>(i) + 1);
        // Told line by line, whichever pass found the change.
        std::stable_sort(plan_.changes.begin() + static_cast<std::ptrdiff_t>(firstChange), plan_.changes.end(),
                         [](const Change &a, const Change &b) { return a.line < b.line; });
        return joinedWithCrLf(text);
    }

private:
    void fixLine(EditorLine &line, std::int32_t n)
    {
        if (looksLikeUtf8(line.text, n == 1)) {
            auto recoding = recodeToCp1251(line.text, n == 1);
            if (recoding.uncodable) {
                plan_.uncodable.push_back({name_, n, *recoding.uncodable});
                // The line stays as it was; its entry in uncodable already refuses the whole plan.
                return;
            }
            line.text = std::move(recoding.bytes);
            note(n, ChangeKind::Recoded);
        }
        if (name_ == KeyFile) {
            auto bare = withoutBlanks(line.text);
            // A line of blanks alone is left as it is here; at the end of the file
            // dropEmptyLinesAtEnd removes it.
            if (!bare.empty() && bare != line.text) {
                note(n, ChangeKind::KeyBlanksRemoved, line.text, bare);
                line.text = std::move(bare);
            }
        }
    }

    // An empty last key line stops the load; blanks alone count as empty once trimmed.
    void dropEmptyLinesAtEnd(EditorText &text)
    {
        auto kept = text.lines.size();
        while (kept > 0 && withoutBlanks(text.lines[kept - 1].text).empty())
            --kept;
        for (auto i = kept; i < text.lines.size(); ++i)
            note(static_cast<std::int32_t>(i) + 1, ChangeKind::EmptyKeyLineRemoved);
        text.lines.resize(kept);
    }

    void fixLineEnd(const EditorLine &line, std::int32_t n)
    {
        if (line.end == LineEnd::Lf)
            note(n, ChangeKind::LineEndFromLf);
        else if (line.end == LineEnd::Cr)
            note(n, ChangeKind::LineEndFromCr);
    }

    void note(std::int32_t n, ChangeKind kind, std::string before = {}, std::string after = {})
    {
        appendMerged(plan_.changes, Change{name_, n, n, kind, std::move(before), std::move(after)});
    }

    FixPlan &plan_;
    std::string name_;
};

} // namespace

FixPlan planFix(const std::filesystem::path &titleFile)
{
    FixPlan plan;
    // Made absolute first, so a bare file name gives the current folder.
    const auto folder = std::filesystem::absolute(titleFile).parent_path();
    const auto members = membersInLoadOrder(titleFile);
    for (const auto &name : members) {
        std::string bytes;
        try {
            bytes = quiz::readFileBytes((folder / name).string());
        } catch (const quiz::Error &e) {
            // The first member is the title file. Its failure refuses the plan, while another
            // unreadable member is only skipped.
            if (name == members.front())
                plan.titleUnreadable = e.what();
            plan.skipped.push_back(name);
            continue;
        }
        plan.files.push_back({name, FileFixer(plan, name).fixed(bytes)});
    }
    return plan;
}

} // namespace checker
