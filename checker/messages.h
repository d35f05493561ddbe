// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The checker's texts made from what it found, in Ukrainian, UTF-8, and the few fixed ones that
// more than one layout shows (the command line's and the teachers' window's). A report's layout
// and its own headings are in report.cpp.

#include "checker/aikenimport.h"
#include "checker/check.h"
#include "checker/draftfindings.h"
#include "checker/fixcopy.h"
#include "checker/fixplan.h"
#include "checker/locate.h"
#include "checker/testexport.h"
#include "checker/testsave.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace checker::messages {

inline constexpr std::string_view LoadSucceeds = "Завантаження: пройде без помилок.";
inline constexpr std::string_view LoadFails = "Завантаження: не вдасться. Програма покаже повідомлення:";
inline constexpr std::string_view NoProblems = "Проблем не знайдено.";
inline constexpr std::string_view OutOfMemoryAnywhere = "Недостатньо пам'яті; перевірку перервано.";
inline constexpr std::string_view Usage =
    "Використання:\n"
    "  kvartol-check ШЛЯХ                  перевірити тест\n"
    "  kvartol-check ШЛЯХ --fix ТЕКА       записати виправлену копію тесту в нову чи порожню теку\n"
    "  kvartol-check --import-aiken ФАЙЛ ТЕКА [--title НАЗВА] [--caption РЯДОК]\n"
    "                                      зробити тест з файлу Aiken (UTF-8, Windows-1251 чи UTF-16)\n"
    "  kvartol-check --export aiken|gift|moodle-xml|pdf ШЛЯХ НОВИЙ_ФАЙЛ\n"
    "                                      записати тест у формат для Moodle чи в PDF для друку\n"
    "ШЛЯХ — файл .tst або тека, у якій він лежить разом з kod.txt, vop.txt і otv.txt.\n"
    "НАЗВА — перший рядок файлу назви (без неї — назва файлу Aiken без розширення);\n"
    "РЯДОК — другий (без нього — кількість питань). ТЕКА має бути нова чи порожня,\n"
    "НОВИЙ_ФАЙЛ не має існувати.\n"
    "Коди виходу: 0 — тест готовий (експорт: усе записано); 1 — лише попередження\n"
    "(експорт: частину питань не записано); 2 — програма не завантажить тест;\n"
    "3 — копію, тест чи файл не записано; 64 — неправильний виклик.\n";

std::string location(const std::string &file, std::int32_t line, std::int32_t lastLine);
std::string finding(const Finding &finding);
// A line of the listing under a finding that mayHaveShifted: the question's choices, or its key.
std::string asRead(const QuestionAsRead &question, Fault fault);
std::string change(const Change &change);

// A draft's finding: where it stands ("питання 3, варіант 2, символ 5") and why.
std::string draftPlace(const DraftFinding &finding);
std::string draftFinding(const DraftFinding &finding);

std::string testHeading(const std::filesystem::path &titleFile);
std::string titleShown(const quiz::LoadReport &load);
std::string countShown(const quiz::LoadReport &load);
std::string summary(int exitStatus, bool namesUnreachable);

std::string fixHeading(const std::filesystem::path &outDir);
std::string notCopied(const std::string &file);
std::string uncodable(const UncodableAt &at);
std::string stillUtf8(const std::string &file);
std::string titleUnreadable(const std::string &readError);
std::string systemReason(int systemError); // strerror in the teacher's words, with errno's name
std::string copyRefused(const CopyOutcome &outcome, const std::filesystem::path &outDir);
// What a save into the test's own folder did, and what its next opening found of one that did
// not end ("" where nothing was found).
std::string saveTold(const SaveOutcome &outcome);
std::string recoveryTold(const Recovery &recovery);

std::string questionsCounted(std::int32_t n); // "1 питання", "5 питань"

std::string aikenProblem(const std::string &file, const AikenProblem &problem);
std::string fileUnreadable(const std::filesystem::path &file, const std::string &readError);
std::string folderNotAiken(const std::filesystem::path &folder);
std::string importDone(const ImportOutcome &outcome, const std::filesystem::path &file);

std::string formatName(ExportFormat format);
std::string leftOut(const LeftOut &leftOut);
std::string categoryRenamed(const CategoryRenamed &category);
std::string unreadText(const Finding &finding);
std::string exportRefused(const ExportOutcome &outcome, const std::filesystem::path &outFile);
std::string exportDone(const ExportOutcome &outcome, ExportFormat format, const std::filesystem::path &outFile);

std::string notLocated(const Located &located, const std::filesystem::path &given);
std::string workingFolderGone(const std::filesystem::path &relative);
std::string unexpectedFailure(const std::string &what);
std::string checkOutOfMemory(const std::string &file); // the checker's own reading ran out

} // namespace checker::messages
