// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/cli.h"

#include "checker/exitstatus.h"
#include "checker/utf8path.h"

#include "tests/support/child_process.h"
#include "tests/support/read_back.h"
#include "tests/support/running_as_root.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Members = testsupport::TestFiles;
using testsupport::ScratchFolder;

// A question line too long for a 64 KiB disk.
Members withLongQuestion()
{
    // 200 * 1024 is 204800 bytes, more than the 65536 of a 64 KiB disk and far more than the 4096
    // allowed in the file size test, so the write of this member must fail in both. The second
    // line keeps the usual number of questions.
    Members members;
    members.vop = std::string(200 * 1024, 'Q') + "\r\n" + testsupport::Question + "2\r\n";
    return members;
}

// Returns the command's exit status and puts its standard error in `err`; the standard output is
// dropped.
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
    // Makes the mount point and tries to mount a tmpfs on it. Failure does not throw: the caller
    // has to ask `mounted()` before using the folder, or it would be writing to the ordinary disk.
    SmallDisk(const std::filesystem::path &at, unsigned long flags, const char *options) : at_(at)
    {
        std::filesystem::create_directories(at);
        mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", flags, options) == 0;
        // Saved at once, because a later library call may overwrite errno. The value means
        // something only when the mount failed, so `whyNot()` is for that case.
        error_ = errno;
    }
    ~SmallDisk()
    {
        // `MNT_DETACH` takes the mount out of the tree even if something still has a file open on
        // it, so the scratch folder can be deleted afterwards.
        if (mounted_)
            ::umount2(at_.c_str(), MNT_DETACH);
    }
    // The object owns the mount; a copy would unmount the same folder a second time.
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

// The two rows fail at different steps. On the small disk folders can be made and the long
// question then runs out of room, whereas a read-only mount already refuses the first folder.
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
    // Declared after `scratch` so that it is destroyed first: the disk has to be unmounted before
    // the folder around it is deleted.
    const SmallDisk disk(scratch.path() / "disk", row.flags, row.options);
    if (!disk.mounted())
        GTEST_SKIP() << "no small tmpfs can be mounted here (" << disk.whyNot()
                     << "); FixUnderFileSizeLimit tries a write that fails all the same";

    std::string err;
    // Neither "a" nor "b" exists yet, so the command makes them on the way and has to take them
    // away again when the write fails.
    EXPECT_EQ(fixInto(titleFile, scratch.path() / "disk" / "a" / "b" / "copy", err), checker::NotDone);
    EXPECT_NE(err.find(row.says), std::string::npos) << err;
    EXPECT_EQ(testsupport::entriesOf(scratch.path() / "disk"), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Rows, FixOntoDisk, ::testing::ValuesIn(DiskRows),
                         [](const auto &row) { return std::string(row.param.name); });

// Gets a failing write without needing root, by limiting the size of the files a process may
// write. The limit is set in a child, since it holds for a whole process and an unprivileged one
// cannot raise the hard limit again.
TEST(FixUnderFileSizeLimit, LeavesNothingAndSaysWhy)
{
    const ScratchFolder scratch;
    const auto titleFile = scratch.writeTest(withLongQuestion());
    const auto outDir = scratch.path() / "copy";
    const auto run = testsupport::inChild([&](std::string &said) {
        // By default this signal ends a process that writes past the limit. When it is ignored the
        // write fails with EFBIG instead, which the command can report and clean up after.
        std::signal(SIGXFSZ, SIG_IGN); // as kvartol-check's main does
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 100;
        return fixInto(titleFile, outDir, said);
    });
    EXPECT_EQ(run.status, checker::NotDone);
    // The message must name the file by its final place in the target folder, whatever name it was
    // being written under.
    EXPECT_NE(run.said.find("«" + checker::utf8Of(outDir / "vop.txt") + "»: файл завеликий"), std::string::npos)
        << run.said;
    EXPECT_EQ(testsupport::entriesOf(scratch.path()), std::set<std::string>{"test"});
}

using Args = std::vector<std::string>;
using namespace std::chrono_literals;

// The name may contain slashes, as in "out/copy", and nothing has to exist at the path.
std::string in(const ScratchFolder &scratch, const char *name)
{
    return checker::utf8Of(scratch.path() / name);
}

// One question with five options. `substr(2)` cuts off "Q?" and leaves the options and the answer,
// so a test can put a question text of its own in front.
const std::string SmallAiken = "Q?\r\nA. a\r\nB. b\r\nC. c\r\nD. d\r\nE. e\r\nANSWER: B\r\n";

// The real kvartol-check in a child process, for what only a process shows: how it ends by a
// signal, a working folder removed under it. Killed if still running when it goes.
class Command {
public:
    // Forks and returns at once in the parent. The child resets its signals, silences standard
    // output, runs `beforeStart` and then becomes the checker, so whatever `beforeStart` does to
    // the working folder or the streams leaves the test process alone.
    explicit Command(const Args &args, const std::function<void()> &beforeStart = {})
    {
        pid_ = ::fork();
        if (pid_ != 0)
            return;
        // The signals as a shell gives them, whatever the test runner holds or ignores.
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        // An ignored signal stays ignored across exec, and so does the signal mask cleared above.
        // Without this reset a runner that ignores SIGHUP, for example, would hand that on to the
        // command and change what the test measures.
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            std::signal(signal, SIG_DFL);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        if (beforeStart)
            beforeStart();
        // `execv` wants pointers to non-const characters but does not write through them. They
        // point into `args`, which stays alive in the child until the new program replaces it.
        std::vector<char *> argv{const_cast<char *>(KVARTOL_CHECK_EXE)};
        for (const auto &arg : args)
            argv.push_back(const_cast<char *>(arg.c_str()));
        // The list must end in a null pointer. `execv` returns only if it failed, and `_exit` then
        // leaves the child without running the exit handlers it inherited from the test process.
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ~Command()
    {
        // After a process has been reaped its number may belong to another one, so the kill is
        // sent only while the end has not been seen. The wait that follows keeps the killed child
        // from staying as a zombie.
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Command(const Command &) = delete;
    Command &operator=(const Command &) = delete;

    pid_t pid() const { return pid_; }
    bool running() { return !ended(); }
    // The exit status, 128 + the signal that ended it, or -1 if it is still running after the
    // limit (it is killed then).
    int wait(std::chrono::seconds limit)
    {
        // Polls once a millisecond, with a steady clock so that a change of the system time cannot
        // stretch or cut the limit. When time runs out the child is still running, and it is the
        // destructor that kills it.
        for (const auto until = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < until;) {
            if (ended())
                return status_;
            std::this_thread::sleep_for(1ms);
        }
        return -1;
    }

private:
    bool ended()
    {
        // The system hands out the status of a child once; asking again after it was reaped would
        // fail. The result is therefore kept, and later calls answer from the fields.
        if (ended_)
            return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_)
            return false;
        ended_ = true;
        // With `WNOHANG` a running child gives 0 and never gets here. A child ended by SIGTERM,
        // signal 15, becomes 143, the number a shell would show; an ordinary exit keeps its own
        // status.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }

    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = -1;
};

// Looks at the names directly in the folder, not below it. The prefix has to match the one the
// command gives to what it is still writing.
bool holdsHiddenCopy(const std::filesystem::path &folder)
{
    for (const auto &name : testsupport::entriesOf(folder)) {
        if (name.starts_with(".kvartol-check-"))
            return true;
    }
    return false;
}

struct SignalRow {
    const char *name;
    const char *task; // "fix", "import" or "export"
    int signal;
    std::size_t questionMiB; // what keeps the write going long after its hidden file or folder shows
};

const SignalRow SignalRows[] = {
    {"FixInterrupted", "fix", SIGINT, 32},
    {"FixTerminated", "fix", SIGTERM, 32},
    {"FixHungUp", "fix", SIGHUP, 32},
    {"ImportTerminated", "import", SIGTERM, 8},
    {"ExportInterrupted", "export", SIGINT, 32},
};

void PrintTo(const SignalRow &row, std::ostream *out)
{
    *out << row.name;
}

class SignalWhileWriting : public ::testing::TestWithParam<SignalRow> {};

// Waits until the hidden file or folder appears in `out`, sends the signal, and expects the
// process to end by it with `out` empty again. All three tasks write into `out`, so one watch
// serves them.
TEST_P(SignalWhileWriting, RemovesWhatWasMadeAndEndsByTheSignal)
{
    const auto &row = GetParam();
    const ScratchFolder scratch;
    // The shift turns mebibytes into bytes: 32 << 20 is 33554432 letters in a single question.
    const std::string big(row.questionMiB << 20, 'Q');
    Members members;
    members.vop = big + "\r\n" + testsupport::crlfLines(testsupport::Question, 1);
    scratch.writeTest(members);
    scratch.write("big.txt", big + SmallAiken.substr(2));
    const auto out = scratch.path() / "out";
    const std::string task = row.task;
    const Args args = task == "fix"      ? Args{in(scratch, "test"), "--fix", in(scratch, "out/copy")}
                      : task == "import" ? Args{"--import-aiken", in(scratch, "big.txt"), in(scratch, "out/new")}
                                         : Args{"--export", "gift", in(scratch, "test"), in(scratch, "out/test.gift")};
    // A write that ends before the signal reaches it is run again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Each attempt starts from an empty folder, because an attempt that finished in time has
        // left its result there, and the command may then refuse to write over it.
        std::filesystem::remove_all(out);
        std::filesystem::create_directory(out);
        Command command(args);
        const auto until = std::chrono::steady_clock::now() + 120s;
        // The loop also stops when the command ends, so a failure or a very quick write does not
        // hold the test for the full two minutes.
        while (!holdsHiddenCopy(out) && command.running() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(100us);
        ASSERT_TRUE(std::chrono::steady_clock::now() < until) << "no write began";
        ::kill(command.pid(), row.signal);
        const int status = command.wait(60s);
        // `Clean` means that the write was over before the signal arrived. That says nothing about
        // clean-up, so the attempt does not count.
        if (status == checker::Clean)
            continue;
        EXPECT_EQ(status, 128 + row.signal);
        EXPECT_EQ(testsupport::entriesOf(out), std::set<std::string>{});
        return;
    }
    FAIL() << "the write ended each time before the signal came";
}

INSTANTIATE_TEST_SUITE_P(Rows, SignalWhileWriting, ::testing::ValuesIn(SignalRows),
                         [](const auto &row) { return std::string(row.param.name); });

// `args` may write the input its command needs. An empty `says` is found in any text, at position
// 0, so such a row is judged by its status and by the absence of raw exception text.
struct GoneFolderRow {
    const char *name;
    std::function<Args(const ScratchFolder &)> args;
    int status;
    const char *says; // a piece of standard error
};

// Absolute paths need no working folder, so those rows succeed. "copy" can be resolved only
// against the folder that is gone, so it is refused as bad usage with a message that names it.
const GoneFolderRow GoneFolderRows[] = {
    {"Check", [](const ScratchFolder &s) { return Args{in(s, "test")}; }, checker::Clean, ""},
    {"Fix",
     [](const ScratchFolder &s) {
         return Args{in(s, "test"), "--fix", in(s, "copy")};
     },
     checker::Clean, ""},
    {"Export",
     [](const ScratchFolder &s) {
         return Args{"--export", "aiken", in(s, "test"), in(s, "test.txt")};
     },
     checker::Clean, ""},
    {"ImportAiken",
     [](const ScratchFolder &s) {
         s.write("a.txt", SmallAiken);
         return Args{"--import-aiken", in(s, "a.txt"), in(s, "new")};
     },
     checker::Clean, ""},
    {"RelativeTarget",
     [](const ScratchFolder &s) {
         return Args{in(s, "test"), "--fix", "copy"};
     },
     checker::BadUsage, "«copy»: теки, з якої запущено команду, вже немає"},
};

void PrintTo(const GoneFolderRow &row, std::ostream *out)
{
    *out << row.name;
}

class FromRemovedWorkingFolder : public ::testing::TestWithParam<GoneFolderRow> {};

TEST_P(FromRemovedWorkingFolder, AbsolutePathsStillWork)
{
    const auto &row = GetParam();
    const ScratchFolder scratch;
    scratch.writeTest(Members{});
    // Built in the parent before the fork, so that input files written by the row are in place
    // when the command starts.
    const auto args = row.args(scratch);
    const auto gone = scratch.path() / "gone";
    const auto said = scratch.path() / "said.txt";
    Command command(args, [&] {
        const int err = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The order matters: standard error is redirected first, to a file outside the doomed
        // folder, and then the child makes the folder, enters it and removes it from under itself.
        // If any step fails it leaves with 100, so the command is never started from an ordinary
        // folder.
        if (err < 0 || ::dup2(err, STDERR_FILENO) < 0 || ::mkdir(gone.c_str(), 0700) != 0 ||
            ::chdir(gone.c_str()) != 0 || ::rmdir(gone.c_str()) != 0)
            ::_exit(100);
    });
    EXPECT_EQ(command.wait(60s), row.status);
    const auto err = testsupport::fileBytes(said);
    EXPECT_NE(err.find(row.says), std::string::npos) << err;
    // The text of a `std::filesystem::filesystem_error` begins this way in libstdc++, so finding
    // it would mean that a raw exception reached the user.
    EXPECT_EQ(err.find("filesystem error"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Rows, FromRemovedWorkingFolder, ::testing::ValuesIn(GoneFolderRows),
                         [](const auto &row) { return std::string(row.param.name); });

// `written` is relative to the scratch folder and may be a file or a folder; the test finds out
// which after the run.
struct PermissionRow {
    const char *name;
    std::function<Args(const ScratchFolder &)> args;
    const char *written; // the folder or file written, in the scratch folder
};

const PermissionRow PermissionRows[] = {
    {"FixIntoNewFolder",
     [](const ScratchFolder &s) {
         return Args{in(s, "test"), "--fix", in(s, "copy")};
     },
     "copy"},
    {"FixIntoEmptyFolder",
     [](const ScratchFolder &s) {
         return Args{in(s, "test"), "--fix", in(s, "empty")};
     },
     "empty"},
    {"Export",
     [](const ScratchFolder &s) {
         return Args{"--export", "moodle-xml", in(s, "test"), in(s, "t.xml")};
     },
     "t.xml"},
    {"ImportAiken",
     [](const ScratchFolder &s) {
         const auto aiken = s.write("a.txt", SmallAiken);
         // The import has just this one source, so its mode is narrowed to the owner to set the
         // bound for the files made from it.
         std::filesystem::permissions(aiken, std::filesystem::perms(0600));
         return Args{"--import-aiken", checker::utf8Of(aiken), in(s, "new")};
     },
     "new"},
};

void PrintTo(const PermissionRow &row, std::ostream *out)
{
    *out << row.name;
}

class WrittenPermissions : public ::testing::TestWithParam<PermissionRow> {};

// The key was world-readable in the copy of a test whose key only its owner could read, and an
// empty folder given for the copy was replaced by a new one with none of its mode and group.
TEST_P(WrittenPermissions, NoWiderThanTheSourceAndTheEmptyFolderStays)
{
    const auto &row = GetParam();
    const ScratchFolder scratch;
    const auto titleFile = scratch.writeTest(Members{});
    for (const auto &entry : std::filesystem::directory_iterator(titleFile.parent_path()))
        ASSERT_EQ(::chmod(entry.path().c_str(), entry.path().filename() == "kod.txt" ? 0600 : 0640), 0);
    const auto empty = scratch.path() / "empty";
    ASSERT_EQ(::mkdir(empty.c_str(), 0700), 0);
    const group *users = ::getgrnam("users");
    // Root may give the folder to any group, so a group other than its own makes the later
    // comparison telling. Another user falls back to the current group, which it may always set.
    const gid_t group = users != nullptr && testsupport::runningAsRoot() ? users->gr_gid : ::getegid();
    ASSERT_EQ(::chown(empty.c_str(), static_cast<uid_t>(-1), group), 0);
    // 02770 includes the set-group-ID bit, by which files made in the folder take its group on
    // Linux. The group of the written files is compared below.
    ASSERT_EQ(::chmod(empty.c_str(), 02770), 0);
    struct stat before {};
    ASSERT_EQ(::stat(empty.c_str(), &before), 0);

    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(checker::runChecker(row.args(scratch), out, err), checker::Clean) << err.str();
    const auto written = scratch.path() / row.written;
    // Starts as the single file; for a folder the list is replaced by its entries, so the loop
    // below serves both kinds of row.
    std::vector<std::filesystem::path> files{written};
    if (std::filesystem::is_directory(written)) {
        files.clear();
        for (const auto &entry : std::filesystem::directory_iterator(written))
            files.push_back(entry.path());
        EXPECT_EQ(files.size(), 4u);
    }
    for (const auto &file : files) {
        struct stat status {};
        ASSERT_EQ(::stat(file.c_str(), &status), 0);
        // The mask covers owner execute and every right of group and others. 0600 gives 0, whereas
        // 0640 gives 0040 and fails. So the copies of members that were 0640 must be as narrow as
        // the key, the strictest of the sources.
        EXPECT_EQ(status.st_mode & 0177, 0u) << file << " has mode " << std::oct << (status.st_mode & 07777);
        if (written == empty) {
            EXPECT_EQ(status.st_gid, group) << file;
        }
    }
    struct stat after {};
    ASSERT_EQ(::stat(empty.c_str(), &after), 0);
    // The same inode shows that the folder was filled in place and not swapped for a new one. The
    // comparison also runs for rows that never touch the folder, where it holds trivially.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_gid, before.st_gid);
}

INSTANTIATE_TEST_SUITE_P(Rows, WrittenPermissions, ::testing::ValuesIn(PermissionRows),
                         [](const auto &row) { return std::string(row.param.name); });

// A system tool, in at most a minute; gives its exit status.
int tool(const std::string &command)
{
    // `timeout` asks the tool to stop after 60 seconds and kills it 5 seconds later, so a hanging
    // mount cannot block the run. As it starts a program itself, the command must begin with a
    // program and not a shell builtin.
    const int status = std::system(("timeout -k 5 60 " + command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

bool haveTool(const char *name)
{
    // `command` is a shell builtin, so it needs a shell of its own under `timeout`. It exits with
    // 0 if the name can be run.
    return tool(std::string("sh -c 'command -v ") + name + "'") == 0;
}

// A disk image of a USB stick's file system, made and mounted in the scratch folder, always
// unmounted again; where it cannot be mounted here, whyNot says why.
class Stick {
public:
    enum class Kind { FuseExfat, KernelVfat, KernelExfat };

    // Goes step by step and returns at the first one that cannot be done, with the reason in
    // `whyNot_` and `mounted_` still false. The destructor then undoes just the steps that were
    // reached.
    Stick(const std::filesystem::path &scratch, Kind kind) : kind_(kind), at_(scratch / "stick")
    {
        const auto image = (scratch / "stick.img").string();
        const char *format = kind == Kind::KernelVfat ? "mkfs.vfat" : "mkfs.exfat";
        const char *mounter = kind == Kind::FuseExfat ? "mount.exfat-fuse" : "mount";
        if (!testsupport::runningAsRoot()) {
            whyNot_ = "mounting a disk image needs root";
            return;
        }
        if (kind == Kind::FuseExfat && ::access("/dev/fuse", R_OK | W_OK) != 0) {
            whyNot_ = "/dev/fuse is not there";
            return;
        }
        for (const char *name : {format, mounter, "losetup", "fusermount"}) {
            if (!haveTool(name)) {
                whyNot_ = std::string(name) + " is not installed (exfat-fuse, exfatprogs, dosfstools, fuse3)";
                return;
            }
        }
        std::filesystem::create_directory(at_);
        if (tool("truncate -s 64M '" + image + "'") != 0 || tool(std::string(format) + " '" + image + "'") != 0) {
            whyNot_ = std::string(format) + " failed";
            return;
        }
        if (kind == Kind::FuseExfat) {
            // As root the FUSE driver wants a block device: the image goes on a loop device.
            char device[64] = {};
            // Read through a pipe and not run by `tool`, which throws the output away: `--show`
            // prints the name of the device that was picked, and both the mount and the clean-up
            // need it.
            std::FILE *out = ::popen(("timeout 60 losetup -f --show '" + image + "' 2>/dev/null").c_str(), "r");
            const bool got = out != nullptr && std::fgets(device, sizeof device, out) != nullptr;
            if (out != nullptr)
                ::pclose(out);
            // Cuts the line end, so "/dev/loop0\n" becomes "/dev/loop0". The name is stored before
            // the mount is tried, so the device is given back even if that fails.
            loop_ = got ? std::string(device, std::strcspn(device, "\n")) : std::string();
            if (loop_.empty()) {
                whyNot_ = "no loop device for the image";
                return;
            }
            mounted_ = tool("mount.exfat-fuse " + loop_ + " '" + at_.string() + "'") == 0;
        } else {
            const char *type = kind == Kind::KernelVfat ? "vfat" : "exfat";
            // With `-o loop` the mount sets up the loop device and releases it on unmounting, so
            // `loop_` stays empty for the kernel drivers.
            mounted_ = tool(std::string("mount -t ") + type + " -o loop '" + image + "' '" + at_.string() + "'") == 0;
        }
        if (!mounted_)
            whyNot_ = kind == Kind::FuseExfat ? "mount.exfat-fuse failed"
                                              : "this kernel does not mount it (no vfat or exfat module)";
    }
    ~Stick()
    {
        // Unmounting comes first, because the file system keeps the loop device in use until then.
        if (mounted_)
            tool((kind_ == Kind::FuseExfat ? "fusermount -u '" : "umount '") + at_.string() + "'");
        if (!loop_.empty())
            tool("losetup -d " + loop_);
    }
    Stick(const Stick &) = delete;
    Stick &operator=(const Stick &) = delete;

    bool mounted() const { return mounted_; }
    const std::string &whyNot() const { return whyNot_; }
    const std::filesystem::path &at() const { return at_; }

private:
    Kind kind_;
    std::filesystem::path at_;
    std::string loop_;
    bool mounted_ = false;
    std::string whyNot_;
};

struct StickRow {
    const char *name;
    Stick::Kind kind;
    const char *task; // "export", or "fix" onto the empty stick itself (a mount point)
};

// The "fix" row makes the mount point itself the target. Such a folder cannot be replaced by
// renaming another one over it, so the copy has to be put inside.
const StickRow StickRows[] = {
    {"FuseExfatExport", Stick::Kind::FuseExfat, "export"},
    {"FuseExfatFixOntoTheEmptyStick", Stick::Kind::FuseExfat, "fix"},
    {"KernelVfatExport", Stick::Kind::KernelVfat, "export"},
    {"KernelExfatExport", Stick::Kind::KernelExfat, "export"},

};

void PrintTo(const StickRow &row, std::ostream *out)
{
    *out << row.name;
}

class OnUsbStick : public ::testing::TestWithParam<StickRow> {};

// Such file systems have neither a rename that refuses to replace nor hard links.
TEST_P(OnUsbStick, WritesAndLeavesNothingHidden)
{
    const auto &row = GetParam();
    const ScratchFolder scratch;
    scratch.writeTest(Members{});
    // Declared after `scratch`, so the stick is unmounted before the folder that holds its image
    // and mount point is deleted.
    const Stick stick(scratch.path(), row.kind);
    if (!stick.mounted())
        GTEST_SKIP() << stick.whyNot();
    const bool exporting = std::string(row.task) == "export";
    const Args args = exporting
                          ? Args{"--export", "gift", in(scratch, "test"), checker::utf8Of(stick.at() / "test.gift")}
                          : Args{in(scratch, "test"), "--fix", checker::utf8Of(stick.at())};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(checker::runChecker(args, out, err), checker::Clean) << err.str();
    const std::set<std::string> written = exporting
                                              ? std::set<std::string>{"test.gift"}
                                              : std::set<std::string>{"test.tst", "kod.txt", "vop.txt", "otv.txt"};
    // An exact comparison, so a hidden working file or folder left on the stick fails the test
    // just as a missing member would.
    EXPECT_EQ(testsupport::entriesOf(stick.at()), written);
}

INSTANTIATE_TEST_SUITE_P(Rows, OnUsbStick, ::testing::ValuesIn(StickRows),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
