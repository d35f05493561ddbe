// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Running a piece of a test in a forked child, whose limits and peak memory are its own.

#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

struct ChildRun {
    int status = -1;  // the exit status, or 128 + the signal that ended the child
    std::string said; // what the body gave back
};

// The body runs in the child and gives its exit status; what it puts in said comes back
// through a pipe, which no file-size or memory limit of the child stops.
inline ChildRun inChild(const std::function<int(std::string &said)> &body)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        std::string said;
        const int status = body(said);
        for (std::size_t sent = 0; sent < said.size();) {
            const auto n = ::write(ends[1], said.data() + sent, said.size() - sent);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        ::_exit(status); // no destructors: the scratch folder belongs to the parent
    }
    ::close(ends[1]);
    ChildRun run;
    char buffer[4096];
    for (ssize_t n; child > 0 && (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        run.said.append(buffer, static_cast<std::size_t>(n));
    ::close(ends[0]);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child)
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

inline long peakResidentKiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace testsupport
