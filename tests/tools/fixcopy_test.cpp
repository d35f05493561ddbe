/*
 * Runs the checker with --fix in situations where the corrected copy cannot be written, and
 * expects the NotDone status, a stated reason and no leftovers. The input is always a title whose
 * question file outgrows the space or size allowed. The parameterized test writes onto a tiny
 * tmpfs that is full or read-only, which needs the right to mount. The last test needs no mount:
 * it lowers the file size limit in a child process.
 */
#include "cli.h"

#include "exitstatus.h"
#include "utf8path.h"

#include "support/child_process.h"
#include "support/read_back.h"
#include "support/scratch_folder.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <set>
#include <sstream>

#include <sys/mount.h>
#include <sys/resource.h>

namespace {

using Members = testsupport::TestFiles;
using testsupport::ScratchFolder;

// A question line too long for a 64 KiB disk.
Members withLongQuestion()
{
    Members members;
    // The first line alone is 200 * 1024 = 204800 bytes, past both the 65536-byte disk and the
    // 4096-byte file limit used below.
    members.vop = std::string(200 * 1024, 'Q') + "\r\n" + testsupport::Question + "2\r\n";
    return members;
}

// Calls the checker in this process and returns its status. Error text replaces whatever err held;
// normal output is dropped.
int fixInto(const std::filesystem::path &titleFile, const std::filesystem::path &outDir, std::string &err)
{
    std::ostringstream out;
    std::ostringstream errors;
    const int status = checker::runChecker({checker::utf8Of(titleFile), "--fix", checker::utf8Of(outDir)}, out, errors);
    err = errors.str();
    return status;
}

// A small disk of its own, where the sandbox lets root mount one.
class SmallDisk {
public:
    SmallDisk(const std::filesystem::path &at, unsigned long flags, const char *options) : at_(at)
    {
        std::filesystem::create_directories(at);
        mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", flags, options) == 0;
        // Read straight after mount, before another call can change errno. The value means
        // something only when mounted_ is false.
        error_ = errno;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(at_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return mounted_; }
    std::string whyNot() const { return std::strerror(error_); }

private:
    std::filesystem::path at_;
    bool mounted_ = false;
    int error_ = 0;
};

struct DiskRow {
    const char *name;
    unsigned long flags;
    const char *options;
    const char *says;
};

const DiskRow DiskRows[] = {
    {"Full", 0, "size=64k", "на диску немає вільного місця (ENOSPC)"},
    {"ReadOnly", MS_RDONLY, "size=64k", "диск лише для читання (EROFS)"},
};

void PrintTo(const DiskRow &row, std::ostream *out)
{
    *out << row.name;
}

class FixOntoDisk : public ::testing::TestWithParam<DiskRow> {};

// Nothing of the copy stays, the folders made on the way to it included, and the reason is told.
TEST_P(FixOntoDisk, LeavesNothingAndSaysWhy)
{
    const auto &row = GetParam();
    const ScratchFolder scratch;
    const auto titleFile = scratch.writeTest(withLongQuestion());
    // Declared after scratch, so it is destroyed first and the disk is unmounted while the folder
    // holding it still exists.
    const SmallDisk disk(scratch.path() / "disk", row.flags, row.options);
    if (!disk.mounted())
        GTEST_SKIP() << "no small tmpfs can be mounted here (" << disk.whyNot()
                     << "); FixUnderFileSizeLimit tries a write that fails all the same";

    std::string err;
    EXPECT_EQ(fixInto(titleFile, scratch.path() / "disk" / "a" / "b" / "copy", err), checker::NotDone);
    EXPECT_NE(err.find(row.says), std::string::npos) << err;
    EXPECT_EQ(testsupport::entriesOf(scratch.path() / "disk"), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Rows, FixOntoDisk, ::testing::ValuesIn(DiskRows),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(FixUnderFileSizeLimit, LeavesNothingAndSaysWhy)
{
    const ScratchFolder scratch;
    const auto titleFile = scratch.writeTest(withLongQuestion());
    const auto outDir = scratch.path() / "copy";
    // The lowered limit and the signal setting apply to a whole process, so a child keeps them
    // from the other tests.
    const auto run = testsupport::inChild([&](std::string &said) {
        // By default this signal kills the process at the limit; ignored, the write fails with
        // EFBIG instead and can be reported.
        std::signal(SIGXFSZ, SIG_IGN); // as kvartol-check's main does
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 100;
        return fixInto(titleFile, outDir, said);
    });
    EXPECT_EQ(run.status, checker::NotDone);
    EXPECT_NE(run.said.find("«" + checker::utf8Of(outDir / "vop.txt") + "»: файл завеликий"), std::string::npos) << run.said;
    // Only the source title's folder remains, so "copy" itself must be gone, not just emptied.
    EXPECT_EQ(testsupport::entriesOf(scratch.path()), std::set<std::string>{"test"});
}

} // namespace
