// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The few calls the copy makes to the system, one file a system (fixcopy_posix.cpp,
// fixcopy_windows.cpp). What is refused, checked, written and taken away again is decided in
// fixcopy.cpp alone. Names inside a folder are UTF-8; a failure is an errno name on every
// system, 0 when the call did what it was asked.
namespace checker::copysystem {

using Error = int;

// A rename or a hard link that the file system does not offer (FAT, some FUSE drivers).
inline constexpr Error NotOffered = -1;

// A file or folder as its disk knows it, whatever path leads there.
struct Identity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    friend bool operator==(const Identity &, const Identity &) = default;
};

struct Look {
    Error error = 0; // ENOENT where nothing is there, ENOTDIR below a file
    bool isFolder = false;
    Identity identity;
};

// What is at path, links followed.
Look look(const std::filesystem::path &path);

// The path with every link and "..", resolved; it must exist.
Error resolve(const std::filesystem::path &path, std::filesystem::path &resolved);

// Permission bits for the written files, where the system has them: read and write where every
// one of files has them (the user who writes keeps both).
using Permissions = unsigned;
Permissions permissionsFrom(const std::vector<std::filesystem::path> &files);

class Folder;

// An open file, closed at the end of its scope (a failed close there loses nothing written:
// what is kept was flushed and closed with flushAndClose).
class File {
public:
    File() = default;
    ~File() { release(); }
    File(File &&other) noexcept : handle_(std::exchange(other.handle_, Closed)) {}
    File &operator=(File &&other) noexcept
    {
        if (this != &other) {
            release();
            handle_ = std::exchange(other.handle_, Closed);
        }
        return *this;
    }

    // Writes once, some or all of bytes; a signal does not stop it.
    Error write(std::string_view bytes, std::size_t &written) const;
    // Reads once; 0 bytes at the end.
    Error read(char *into, std::size_t size, std::size_t &got) const;
    Error identify(Identity &identity) const;
    // The mode, owner and group (POSIX) or the attributes but read-only (Windows) of name in
    // folder, as far as the system lets this user give them; ENOENT where nothing is there.
    Error takeAccessOf(const Folder &folder, const std::string &name) const;
    // Onto the disk, and closed: a lost write is told here.
    Error flushAndClose();

private:
    friend class Folder;
    static constexpr std::intptr_t Closed = -1;
    explicit File(std::intptr_t handle) : handle_(handle) {}
    void release() noexcept;

    std::intptr_t handle_ = Closed;
};

// An open folder: what is made in it stays in it, wherever it is moved meanwhile (on POSIX).
class Folder {
public:
    Folder() = default;
    ~Folder() { release(); }
    Folder(Folder &&other) noexcept : path_(std::move(other.path_)), handle_(std::exchange(other.handle_, Closed)) {}
    Folder &operator=(Folder &&other) noexcept
    {
        if (this != &other) {
            release();
            path_ = std::move(other.path_);
            handle_ = std::exchange(other.handle_, Closed);
        }
        return *this;
    }

    // Links followed.
    static Folder open(const std::filesystem::path &path, Error &error);
    // Where names are paths as they stand: absolute, or from the working folder.
    static const Folder &paths();

    // Nothing but a folder is opened (ENOTDIR); on POSIX a link is not followed (ELOOP).
    Folder openFolder(const std::string &name, Error &error) const;
    // Gives EEXIST where anything has that name.
    Error makeFolder(const std::string &name, bool ownerOnly) const;
    // Only where nothing has that name; hidden also where a leading dot does not hide it.
    File createFile(const std::string &name, Permissions permissions, bool hidden, Error &error) const;
    File openFile(const std::string &name, Error &error) const;
    // The dot hides a name on POSIX; Windows has an attribute too.
    void setHidden(const std::string &name, bool hidden) const;
    // Links not followed.
    Error lookAt(const std::string &name, bool &isFolder) const;
    Error remove(const std::string &name, bool isFolder) const;
    Error identify(Identity &identity) const;
    // Every entry but "." and "..", each by identity where it can be told.
    Error list(std::vector<std::optional<Identity>> &entries) const;
    // The entries made in it, onto the disk.
    Error flush() const;
    // Whether renameOver can put another file in place of name: on Windows not where it is
    // read-only (EACCES) or held open by a program that does not let it go (EBUSY).
    Error canReplace(const std::string &name) const;

private:
    friend class File;
    friend Error renameOver(const Folder &, const std::string &, const Folder &, const std::string &, bool);
    friend Error moveFolder(const Folder &, const std::string &, const Folder &, const std::string &);
    friend Error moveFile(const Folder &, const std::string &, const Folder &, const std::string &);
    static constexpr std::intptr_t Closed = -1;
    void release() noexcept;

    std::filesystem::path path_;    // Windows reaches its folders by path
    std::intptr_t handle_ = Closed; // POSIX: its descriptor
};

// Moves from's name to to's newName only where nothing has that name; NotOffered where the
// file system cannot refuse to replace. A file may instead be hard-linked and its old name
// removed.
Error moveFolder(const Folder &from, const std::string &name, const Folder &to, const std::string &newName);
Error moveFile(const Folder &from, const std::string &name, const Folder &to, const std::string &newName);

// Renames at once, a file in place of any file at newName (POSIX rename, Windows MoveFileExW
// with MOVEFILE_REPLACE_EXISTING and MOVEFILE_WRITE_THROUGH); a folder only to a name that is
// free (or, on POSIX, an empty folder).
Error renameOver(const Folder &from, const std::string &name, const Folder &to, const std::string &newName,
                 bool isFolder);

// The signals that end a process (SIGINT, SIGTERM and SIGHUP on POSIX) wait while a copy is
// made: the copy asks between its pieces whether one came, takes away what it made and lets it
// through, with the action it had, at release. Windows has none to hold.
class EndsHeld {
public:
    EndsHeld();
    ~EndsHeld();
    EndsHeld(const EndsHeld &) = delete;
    EndsHeld &operator=(const EndsHeld &) = delete;

    // Once the copy is in place: an end from now on finds it whole.
    void release();
    // One the caller had not held itself is waiting.
    bool pending() const;

private:
    struct Held;
    std::unique_ptr<Held> held_;
};

} // namespace checker::copysystem
