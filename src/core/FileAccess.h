// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and replacing files safely: only regular files are read, without ever
// blocking in open; a save replaces the file atomically, through symbolic links,
// keeping its owner, group and mode, and refuses what writing in place would refuse;
// or it replaces the name itself, never following a link there.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// Why a read failed, for callers that answer a missing or an oversized file differently.
enum class ReadFailure { None, Missing, TooLarge, Other };

struct ReadOptions {
    // A file longer than maxBytes fails (ReadFailure::TooLarge) instead of giving its first maxBytes.
    bool refuseLarger = false;
};

// Reads at most maxBytes of a regular file into out. A FIFO, device or socket is
// refused without waiting for a writer. Returns "" on success, else one line (and
// out is empty); failure, when given, says which kind of failure it was.
std::string ReadRegularFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                            const ReadOptions& options = {}, ReadFailure* failure = nullptr);

struct WriteOptions {
    // Before replacing an existing file, keep its previous contents as BackupPathOf(path)
    // (overwriting an older backup). When that fails the save stops and changes nothing.
    bool keepBackup = false;
    // Replace the name itself instead of the file its links lead to, for a scratch file
    // in a directory others may write (the internet loader's Temp.QND): whatever stands
    // at the name (a symbolic link, also a dangling one, a FIFO, another user's file)
    // is never opened or followed, only replaced by the rename, and the new file is the
    // user's own with a new file's mode (0666 less the umask). Only a directory at the
    // name is refused. Where the directory forbids the rename (another user's name in
    // a sticky directory), the error says "cannot replace NAME in DIR: " and the reason.
    // With keepBackup, a regular file at the name is kept as NAME~, reached the same way.
    bool replaceName = false;
};

// Where a save of path keeps its backup: beside the file the links lead to, NAME~.
std::string BackupPathOf(const std::string& path);

// Follows symbolic links from path to the file a save writes (which need not exist yet).
// Returns "" on success, else the reason (a loop, an unreadable link).
std::string ResolveSaveTarget(const std::string& path, std::string& target);

// Writes bytes to the file that path names (following symbolic links, unless
// options.replaceName) so that it is either the old file or the complete new one,
// also after a crash or a power loss:
// - a target that exists must be a regular file; one the user may not write is
//   refused with "permission denied" (root: a file without any write bit);
// - the new file keeps the old one's owner, group and mode; a new file gets 0666
//   less the umask;
// - the data goes to an unnamed temporary file (a named one where the file system
//   has none, removed on every error) that is synced, linked and renamed into place,
//   and the directory is synced after the rename;
// - a file-size limit (SIGXFSZ) gives an error, not a killed process;
// - after a save, the temporary files of the user's own that an earlier, killed save
//   left in the directory (".korvel-save-*" regular files older than a minute) are
//   removed, never following a link.
// Returns "" on success, else one line naming the file and the reason; an error that
// the directory decides (creating, replacing) names the file and the directory, made
// absolute: "cannot create NAME in DIR: reason".
std::string WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                const WriteOptions& options = {});

// The errors above read "cannot <do> <file>: <why>"; the forms (%1 the file, %2 why)
// and the reasons of our own, for an interface that shows them in its language.
enum class FileErrorText : std::size_t {
    Create,
    Replace,
    Write,
    Save,
    Open,
    Read,
    SetPermissions,
    KeepBackup,  // %2 the error that stopped the backup
    Directory,
    NotRegular,
    PermissionDenied,
    SizeLimit,
    NoTemporaryName,
    OtherOwner,
    Larger,  // %1 the limit in bytes
    FollowLink,
    LinkChanged,
    NotChannelDatabase,  // a file's reason, after "FILE: "
    Count
};

inline constexpr std::array<const char*, static_cast<std::size_t>(FileErrorText::Count)> kFileErrorTexts{
    "cannot create %1: %2",
    "cannot replace %1: %2",
    "cannot write %1: %2",
    "cannot save %1: %2",
    "cannot open %1: %2",
    "cannot read %1: %2",
    "cannot set the permissions of %1: %2",
    "cannot keep a backup of %1 (nothing was saved): %2",
    "it is a directory",
    "not a regular file",
    "permission denied",
    "the file would exceed the file-size limit",
    "no free temporary name",
    "it belongs to another user, and replacing it would change its owner",
    "larger than %1 bytes",
    "cannot follow the link %1: %2",
    "it changed",
    "not a channel database: the file does not start with the tag V001",
};

using FileErrorFormats = std::array<std::string, static_cast<std::size_t>(FileErrorText::Count)>;

// An error of the functions above in the language of texts: its form and our reasons
// translated, the file and the system's reason as they are. Any other text is
// returned as it is.
std::string FileErrorIn(std::string_view error, const FileErrorFormats& texts);

}  // namespace korvel
