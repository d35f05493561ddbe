#pragma once

// Every text the checker prints, in Ukrainian, UTF-8. The layout of a report is in report.cpp.

#include "check.h"
#include "fixcopy.h"
#include "fixplan.h"
#include "locate.h"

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
std::string stopperHeading();
std::string furtherStopsHeading();
std::string warningsHeading();
std::string noProblems();
std::string summary(int exitStatus);

std::string fixHeading(const std::filesystem::path &outDir);
std::string changesHeading();
std::string noChanges();
std::string notCopied(const std::string &file);
std::string copyCheckHeading();
std::string uncodable(const UncodableAt &at);
std::string titleUnreadable(const std::string &readError);
std::string copyRefused(const CopyOutcome &outcome, const std::filesystem::path &outDir);
std::string fixNotWritten();

std::string notLocated(const Located &located, const std::filesystem::path &given);
std::string usage();
std::string unexpectedFailure(const std::string &what);

} // namespace checker::messages
