// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/fixplan.h"

#include "checker/blanks.h"
#include "checker/lineruns.h"
#include "checker/linebreaks.h"
#include "checker/checkoutofmemory.h"
#include "checker/testfiles.h"
#include "checker/utf8text.h"

#include "quiz/cp1251.h"
#include "quiz/error.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace checker {

bool sameKind(const Change &a, const Change &b)
{
    return std::tie(a.kind, a.before, a.after) == std::tie(b.kind, b.before, b.after);
}

bool refused(const FixPlan &plan)
{
    return plan.titleUnreadable || !plan.uncodable.empty() || !plan.stillUtf8.empty();
}

std::string copyNameOf(const std::string &titleFileName)
{
    return isValidUtf8(titleFileName) ? titleFileName : quiz::cp1251ToUtf8(titleFileName);
}

namespace {

// A file is rewritten line by line into its copy, so a file of millions of lines costs its
// bytes and the copy's, not a string for each line.
class FileFixer {
public:
    FileFixer(FixPlan &plan, std::string name) : plan_(plan), name_(std::move(name)) {}

    std::string fixed(std::string_view original)
    {
        const FileText file(original, TieGoesTo::Windows1251);
        const auto bytes = file.bytes();
        coding_ = file.coding();
        fromUtf16_ = file.fromUtf16();
        const auto measures = measured(bytes);
        std::string copy;
        copy.reserve(bytes.size() + measures.growth);

        EditorLineReader lines(bytes);
        for (std::size_t i = 0; !lines.atEnd(); ++i) {
            const auto line = lines.next();
            const auto n =
                static_cast<std::int32_t>(std::min<std::size_t>(i + 1, std::numeric_limits<std::int32_t>::max()));
            if (i >= measures.kept) {
                note(removals_, n, ChangeKind::EmptyKeyLineRemoved);
                continue;
            }
            if (!fixLine(copy, line.text, n))
                continue;
            if (line.end == LineEnd::Lf)
                note(lineEnds_, n, ChangeKind::LineEndFromLf);
            else if (line.end == LineEnd::Cr)
                note(lineEnds_, n, ChangeKind::LineEndFromCr);
            if (line.end != LineEnd::None)
                copy += "\r\n";
        }
        copy += lines.tail();
        if (!texts_.empty() && holdsUtf8Lines(copy))
            plan_.stillUtf8.push_back(name_);

        // Told line by line, whichever kind of change it is.
        auto &changes = plan_.changes;
        const auto first = static_cast<std::ptrdiff_t>(changes.size());
        for (auto *kind : {&texts_, &removals_, &lineEnds_})
            changes.insert(changes.end(), kind->begin(), kind->end());
        std::stable_sort(changes.begin() + first, changes.end(),
                         [](const Change &a, const Change &b) { return a.line < b.line; });
        return copy;
    }

private:
    struct Measures {
        std::size_t kept = 0;   // lines up to the last that stays
        std::size_t growth = 0; // bytes the CR LF ends add
    };

    // The key file loses the empty lines at its end (blanks alone count as empty once trimmed):
    // an empty last key line stops the load. A line is judged as the copy will hold it: a first
    // line that is nothing but the byte order mark comes out empty.
    Measures measured(std::string_view bytes) const
    {
        Measures m;
        std::size_t count = 0;
        for (EditorLineReader lines(bytes); !lines.atEnd();) {
            const auto line = lines.next();
            ++count;
            std::string_view text = line.text;
            if (coding_.utf8() && count == 1 && text.starts_with(ByteOrderMark))
                text.remove_prefix(ByteOrderMark.size());
            if (name_ != KeyFile || !withoutBlanks(text).empty())
                m.kept = count;
            m.growth += line.end == LineEnd::Lf || line.end == LineEnd::Cr ? 1 : 0;
        }
        return m;
    }

    // Appends the line's text as it is to be; false when it cannot be, and the plan is refused.
    bool fixLine(std::string &copy, std::string_view text, std::int32_t n)
    {
        std::string recoded;
        const auto coding = coding_.of(text, n == 1);
        if (coding == LineCoding::Utf8 || coding == LineCoding::DamagedUtf8) {
            auto recoding = recodeToCp1251(text, n == 1);
            if (recoding.uncodable) {
                constexpr std::size_t MostTold = 20; // the fix is refused at the first; a few more help
                if (uncodableCount_++ < MostTold)
                    plan_.uncodable.push_back({name_, n, *recoding.uncodable});
                return false;
            }
            recoded = std::move(recoding.bytes);
            text = recoded;
        }
        if (fromUtf16_ || coding == LineCoding::Utf8)
            note(texts_, n, fromUtf16_ ? ChangeKind::RecodedFromUtf16 : ChangeKind::Recoded);
        if (name_ == KeyFile) {
            const auto bare = withoutBlanks(text);
            if (!bare.empty() && bare != text) {
                note(texts_, n, ChangeKind::KeyBlanksRemoved, std::string(text), std::string(bare));
                text = bare;
            }
        }
        copy += text;
        return true;
    }

    void note(std::vector<Change> &kind, std::int32_t n, ChangeKind change, std::string before = {},
              std::string after = {})
    {
        appendMerged(kind, Change{name_, n, n, change, std::move(before), std::move(after)});
    }

    FixPlan &plan_;
    std::string name_;
    // Each kind apart, so that a run of lines with the same change stays one entry.
    std::vector<Change> texts_;
    std::vector<Change> removals_;
    std::vector<Change> lineEnds_;
    std::size_t uncodableCount_ = 0;
    FileCoding coding_ = FileCoding::allUtf8();
    bool fromUtf16_ = false; // every line changes, ASCII too
};

} // namespace

FixPlan planFix(const std::filesystem::path &titleFile)
{
    FixPlan plan;
    const auto folder = std::filesystem::absolute(titleFile).parent_path();
    const auto members = membersInLoadOrder(titleFile);
    for (const auto &name : members) {
        passOverFile(name, [&] {
            std::string bytes;
            try {
                bytes = readMemberBytes(folder, name);
            } catch (const quiz::Error &e) {
                if (name == members.front())
                    plan.titleUnreadable = e.what();
                plan.skipped.push_back(name);
                return;
            }
            auto fixed = FileFixer(plan, name).fixed(bytes);
            bytes = {};
            plan.files.push_back({name == members.front() ? copyNameOf(name) : name, name, std::move(fixed)});
        });
    }
    if (const auto &title = plan.files.empty() ? nullptr : &plan.files.front();
        title != nullptr && title->name != title->sourceName) {
        plan.changes.insert(plan.changes.begin(), Change{title->sourceName, 0, 0, ChangeKind::TitleFileRenamed,
                                                         title->sourceName, title->name});
    }
    return plan;
}

} // namespace checker
