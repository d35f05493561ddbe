#pragma once

// The checker's texts made from what it found, in Ukrainian, UTF-8, and the few fixed ones that
// more than one layout shows. A report's layout and its own headings are in report.cpp.

#include "aikenimport.h"
#include "check.h"
#include "fixcopy.h"
#include "fixplan.h"
#include "locate.h"
#include "testexport.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace checker::messages {

std::string location(const std::string &file, std::int32_t line, std::int32_t lastLine);
std::string finding(const Finding &finding);
std::string change(const Change &change);

std::string testHeading(const std::filesystem::path &titleFile);
std::string titleShown(const quiz::LoadReport &load);
std::string countShown(const quiz::LoadReport &load);
std::string loadSucceeds();
std::string loadFails();
std::string noProblems();
std::string summary(int exitStatus, bool namesUnreachable);

std::string fixHeading(const std::filesystem::path &outDir);
std::string notCopied(const std::string &file);
std::string uncodable(const UncodableAt &at);
std::string stillUtf8(const std::string &file);
std::string titleUnreadable(const std::string &readError);
std::string systemReason(int systemError); // strerror in the teacher's words, with errno's name
std::string copyRefused(const CopyOutcome &outcome, const std::filesystem::path &outDir);

std::string questionsCounted(std::int32_t n); // "1 питання", "5 питань"

std::string aikenProblem(const std::string &file, const AikenProblem &problem);
std::string fileUnreadable(const std::filesystem::path &file, const std::string &readError);
std::string importDone(const ImportOutcome &outcome, const std::filesystem::path &file);

std::string formatName(ExportFormat format);
std::string leftOut(const LeftOut &leftOut);
std::string unreadText(const Finding &finding);
std::string exportRefused(const ExportOutcome &outcome, const std::filesystem::path &titleFile,
                          const std::filesystem::path &outFile);
std::string exportDone(const ExportOutcome &outcome, ExportFormat format, const std::filesystem::path &outFile);

std::string notLocated(const Located &located, const std::filesystem::path &given);
std::string usage();
std::string unexpectedFailure(const std::string &what);
std::string checkOutOfMemory(const std::string &file); // the checker's own reading ran out
std::string outOfMemoryAnywhere();

} // namespace checker::messages
