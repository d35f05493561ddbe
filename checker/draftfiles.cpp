// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/draftfiles.h"

#include "checker/aikenimport.h"
#include "checker/draftfindings.h"
#include "checker/messages.h"

#include "quiz/error.h"

#include <algorithm>

namespace checker {

// Turns a draft into the bytes of the test's files, but first runs findingsOf and throws on the
// first finding that stopsSave accepts, before any bytes are built.
std::vector<FolderFile> draftFiles(const Draft &draft, const std::string &titleFileName)
{
    const auto findings = findingsOf(draft);
    if (const auto stop = std::find_if(findings.begin(), findings.end(), stopsSave); stop != findings.end())
        throw quiz::Error("Тест не можна зберегти: " + messages::draftPlace(*stop) + ": " +
                          messages::draftFinding(*stop));
    PortableTest test;
    test.title = draft.title;
    std::int32_t number = 0;
    // A key counts from 1 here and from 0 in PortableTest: 3 goes on as 2, and a key of 0, which
    // does not stop a save, as -1.
    for (const auto &question : draft.questions)
        test.questions.push_back({question.text, question.choices, question.key - 1, ++number});
    return testFiles(test, titleFileName, draft.secondLine).files;
}

} // namespace checker
