// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/checker/copysystem_fake.h"

#include <algorithm>
#include <cerrno>

namespace copyfake {

// Keeps a whole disk in memory and answers the copysystem calls from it. The one Disk, shared by
// all callers, maps normalised paths to nodes; an open File holds its node's index, a Folder its
// path. Calls that can be made to fail ask failing() first, then change the nodes, and changed()
// keeps a snapshot when recording is on. Results are errno values, with 0 for success. As the
// state outlives a test, each test must lay the disk anew.
Disk &disk()
{
    static Disk theDisk;
    return theDisk;
}

} // namespace copyfake

namespace checker::copysystem {

namespace {

namespace fs = std::filesystem;
using copyfake::disk;
using copyfake::Node;

std::string keyOf(const fs::path &path)
{
    auto normal = path.lexically_normal();
    // A trailing slash leaves an empty last part, which is dropped: "/disk/a/" and "/disk/a" give
    // one key. The root has no relative part and stays as it is.
    if (!normal.has_filename() && normal.has_relative_path())
        normal = normal.parent_path();
    return normal.string();
}

// Gives the error planned for this call, or 0. A plan by name lets its first `after` calls pass:
// with {EIO, 1} on flushAndClose the first file closes well, and the second and later ones get
// EIO.
Error failing(const char *call)
{
    // Compares the count before adding this call, so failAt strikes once, whatever the call's
    // name, and leaves the plans by name untouched.
    if (disk().calls++ == disk().failAt)
        return disk().failWith;
    const auto found = disk().failing.find(call);
    if (found == disk().failing.end())
        return 0;
    if (found->second.after > 0) {
        --found->second.after;
        return 0;
    }
    return found->second.error;
}

// Gives error back, the disk's state kept where the call changed it.
Error changed(Error error = 0)
{
    // Only successful changes are kept, so states holds the disk as it stood after each of them,
    // in order.
    if (error == 0 && disk().recording)
        disk().states.push_back(disk().nodes);
    return error;
}

Node *nodeAt(const std::string &key)
{
    const auto found = disk().nodes.find(key);
    return found == disk().nodes.end() ? nullptr : &found->second;
}

// ENOENT where nothing is at key, ENOTDIR below a file, 0 where its folder is there.
Error missing(const std::string &key)
{
    const Node *above = nodeAt(keyOf(fs::path(key).parent_path()));
    return above == nullptr ? ENOENT : above->isFolder ? 0 : ENOTDIR;
}

std::string keyIn(const fs::path &folder, const std::string &name)
{
    return keyOf(folder / name);
}

// Searches all nodes, since a move changes a node's key but not its index. A file moved while open
// is therefore still found by its handle.
std::string keyOfIndex(std::intptr_t index)
{
    for (const auto &[key, node] : disk().nodes) {
        if (node.index == static_cast<std::uint64_t>(index))
            return key;
    }
    return {};
}

// True for direct children only. The first test keeps the root, which is its own parent, from
// holding itself.
bool holds(const std::string &folder, const std::string &key)
{
    return key != folder && keyOf(fs::path(key).parent_path()) == folder;
}

// A taken name is reported before a missing parent, and index is set only on success.
Error add(const std::string &key, bool isFolder, std::uint64_t &index)
{
    if (nodeAt(key) != nullptr)
        return EEXIST;
    if (const Error error = missing(key); error != 0)
        return error;
    index = disk().nextIndex++;
    disk().nodes[key] = {isFolder, {}, index};
    return 0;
}

// Moves a node with everything below it and refuses a taken name, so callers that mean to replace
// must clear the target first.
Error move(const std::string &from, const std::string &to)
{
    if (nodeAt(from) == nullptr)
        return ENOENT;
    if (nodeAt(to) != nullptr)
        return EEXIST;
    // Collected apart, so that the loop cannot meet entries under their new names.
    std::map<std::string, Node> moved;
    for (auto entry = disk().nodes.begin(); entry != disk().nodes.end();) {
        const std::string &key = entry->first;
        // The added slash keeps neighbours out: moving "/disk/a" takes "/disk/a/b" but not
        // "/disk/ab".
        if (key == from || key.rfind(from + "/", 0) == 0) {
            // Only the front of the key changes: from "/disk/x" to "/disk/y", "/disk/x/f" becomes
            // "/disk/y" plus "/f".
            moved[to + key.substr(from.size())] = entry->second;
            entry = disk().nodes.erase(entry);
        } else {
            ++entry;
        }
    }
    disk().nodes.merge(moved);
    return 0;
}

// Read positions by handle value. A new entry starts at 0, and File::release erases it so that the
// next open reads from the start.
std::map<std::intptr_t, std::size_t> &readFrom()
{
    static std::map<std::intptr_t, std::size_t> offsets;
    return offsets;
}

} // namespace

Look look(const fs::path &path)
{
    const Node *node = nodeAt(keyOf(path));
    if (node == nullptr) {
        // When the parent folder is there, missing() gives 0, yet the path itself is absent, hence
        // ENOENT.
        const Error error = missing(keyOf(path));
        return {error == 0 ? ENOENT : error, false, {}};
    }
    return {0, node->isFolder, {0, node->index}};
}

// This disk has no links, so resolving an existing path only normalises it.
Error resolve(const fs::path &path, fs::path &resolved)
{
    if (nodeAt(keyOf(path)) == nullptr)
        return ENOENT;
    resolved = keyOf(path);
    return 0;
}

Permissions permissionsFrom(const std::vector<fs::path> &)
{
    return 0644;
}

Error File::write(std::string_view bytes, std::size_t &written) const
{
    // Asked before any byte is added, so a failed write leaves the file's bytes and written as
    // they were.
    if (const Error error = failing("write"); error != 0)
        return error;
    nodeAt(keyOfIndex(handle_))->bytes += bytes;
    written = bytes.size();
    return changed();
}

// Reads on from the last position and gives 0 bytes at the end: 5 bytes read 4 at a time come as
// 4, 1 and 0.
Error File::read(char *into, std::size_t size, std::size_t &got) const
{
    const std::string &bytes = nodeAt(keyOfIndex(handle_))->bytes;
    std::size_t &offset = readFrom()[handle_];
    got = std::min(size, bytes.size() - offset);
    std::copy_n(bytes.data() + offset, got, into);
    offset += got;
    return 0;
}

Error File::identify(Identity &identity) const
{
    identity = {0, static_cast<std::uint64_t>(handle_)};
    return 0;
}

Error File::takeAccessOf(const Folder &folder, const std::string &name) const
{
    if (const Error error = failing("takeAccessOf"); error != 0)
        return error;
    const Node *old = nodeAt(keyIn(folder.path_, name));
    if (old == nullptr)
        return ENOENT;
    nodeAt(keyOfIndex(handle_))->mode = old->mode;
    return changed();
}

// The handle is closed even when the planned error comes back; the bytes are already in the node
// by then.
Error File::flushAndClose()
{
    handle_ = Closed;
    return failing("flushAndClose");
}

void File::release() noexcept
{
    readFrom().erase(handle_);
    handle_ = Closed;
}

// The folder comes back with its path even on an error, so the caller must look at error.
Folder Folder::open(const fs::path &path, Error &error)
{
    Folder folder;
    folder.path_ = keyOf(path);
    const Node *node = nodeAt(folder.path_);
    error = node == nullptr ? ENOENT : node->isFolder ? 0 : ENOTDIR;
    return folder;
}

// Has no path of its own, so a name joined to it is taken as the full path.
const Folder &Folder::paths()
{
    static const Folder asGiven;
    return asGiven;
}

Folder Folder::openFolder(const std::string &name, Error &error) const
{
    return open(path_ / name, error);
}

// The failure comes before the node is added, so a refused call leaves no folder behind.
Error Folder::makeFolder(const std::string &name, bool) const
{
    if (const Error error = failing("makeFolder"); error != 0)
        return error;
    std::uint64_t index = 0;
    return changed(add(keyIn(path_, name), true, index));
}

File Folder::createFile(const std::string &name, Permissions, bool, Error &error) const
{
    error = failing("createFile");
    std::uint64_t index = 0;
    if (error == 0)
        error = changed(add(keyIn(path_, name), false, index));
    return error == 0 ? File(static_cast<std::intptr_t>(index)) : File();
}

File Folder::openFile(const std::string &name, Error &error) const
{
    const Node *node = nodeAt(keyIn(path_, name));
    error = node == nullptr ? ENOENT : 0;
    return error == 0 ? File(static_cast<std::intptr_t>(node->index)) : File();
}

void Folder::setHidden(const std::string &, bool) const {}

Error Folder::lookAt(const std::string &name, bool &isFolder) const
{
    const Look seen = look(path_ / name);
    isFolder = seen.isFolder;
    return seen.error;
}

// The kind must match, and a folder must have no children left, so a tree has to be removed from
// the bottom up.
Error Folder::remove(const std::string &name, bool isFolder) const
{
    if (const Error error = failing("remove"); error != 0)
        return error;
    const std::string key = keyIn(path_, name);
    const Node *node = nodeAt(key);
    if (node == nullptr)
        return ENOENT;
    if (node->isFolder != isFolder)
        return isFolder ? ENOTDIR : EISDIR;
    if (std::any_of(disk().nodes.begin(), disk().nodes.end(),
                    [&key](const auto &entry) { return holds(key, entry.first); }))
        return ENOTEMPTY;
    disk().nodes.erase(key);
    return changed();
}

Error Folder::identify(Identity &identity) const
{
    const Look seen = look(path_);
    identity = seen.identity;
    return seen.error;
}

// Adds direct children only, and appends to entries without clearing it.
Error Folder::list(std::vector<std::optional<Identity>> &entries) const
{
    for (const auto &[key, node] : disk().nodes) {
        if (holds(keyOf(path_), key))
            entries.emplace_back(Identity{0, node.index});
    }
    return 0;
}

Error Folder::flush() const
{
    return failing("flush");
}

Error Folder::canReplace(const std::string &name) const
{
    return look(path_ / name).error;
}

void Folder::release() noexcept
{
    handle_ = Closed;
}

// The planned failure strikes before the move; with NotOffered this plays a system that has no
// move that refuses to replace.
Error moveFolder(const Folder &from, const std::string &name, const Folder &to, const std::string &newName)
{
    if (const Error error = failing("moveFolder"); error != 0)
        return error;
    return changed(move(keyIn(from.path_, name), keyIn(to.path_, newName)));
}

Error moveFile(const Folder &from, const std::string &name, const Folder &to, const std::string &newName)
{
    if (const Error error = failing("moveFile"); error != 0)
        return error;
    return changed(move(keyIn(from.path_, name), keyIn(to.path_, newName)));
}

Error renameOver(const Folder &from, const std::string &name, const Folder &to, const std::string &newName,
                 bool isFolder)
{
    if (const Error error = failing("renameOver"); error != 0)
        return error;
    const std::string target = keyIn(to.path_, newName);
    if (const Node *there = nodeAt(target); there != nullptr) {
        if (isFolder || there->isFolder)
            return EEXIST;
        // move() refuses a taken name, so the old file goes first. No snapshot is kept in between:
        // the recorded states show the replacement as one step.
        disk().nodes.erase(target);
    }
    return changed(move(keyIn(from.path_, name), target));
}

struct EndsHeld::Held {};

EndsHeld::EndsHeld() = default;
EndsHeld::~EndsHeld() = default;

void EndsHeld::release() {}

bool EndsHeld::pending() const
{
    // A negative endAfter never asks for an end. With 2, the end is pending once calls has reached
    // 2; only calls that pass through failing() count, so looking, reading and listing do not
    // bring it nearer.
    return disk().endAfter >= 0 && disk().calls >= disk().endAfter;
}

} // namespace checker::copysystem
