// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FileAccess.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <optional>
#include <string_view>
#include <utility>

#include "core/TextTable.h"

namespace korvel {

namespace {

// POSIX allows at least 8 links in a chain; Linux gives up after 40.
constexpr int kMaxLinkHops = 40;

// The names of a save's temporary files, beside the file saved.
constexpr char kTemporaryPrefix[] = ".korvel-save-";
// A temporary file younger than this may belong to a save under way.
constexpr time_t kLeftoverSeconds = 60;

using T = FileErrorText;

const char* EnglishOf(FileErrorText t) { return kFileErrorTexts[static_cast<std::size_t>(t)]; }

// "cannot <do> <path>: <why>" in the form of `form`.
std::string ErrorText(std::string_view form, const std::string& path, const std::string& why) {
    return FillFields(form, {path, why});
}

std::string ErrorText(FileErrorText form, const std::string& path, const std::string& why) {
    return ErrorText(EnglishOf(form), path, why);
}

std::string ErrorText(FileErrorText form, const std::string& path, FileErrorText why) {
    return ErrorText(EnglishOf(form), path, EnglishOf(why));
}

std::string ErrnoText(std::string_view form, const std::string& path, int error = errno) {
    return ErrorText(form, path, std::strerror(error));
}

std::string ErrnoText(FileErrorText form, const std::string& path, int error = errno) {
    return ErrnoText(EnglishOf(form), path, error);
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// "NAME in DIR" with the directory made absolute, for errors that the directory decides.
std::string PlaceOf(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string dir = DirectoryOf(path);
    if (!dir.starts_with('/')) {
        std::error_code ec;
        const std::string cwd = std::filesystem::current_path(ec).string();
        if (!ec) dir = dir == "." ? cwd : cwd + "/" + dir;
    }
    return name + " in " + dir;
}

std::string PlaceError(FileErrorText form, const std::string& path, int error) {
    return ErrnoText(form, PlaceOf(path), error);
}

// Closes the descriptor on every way out.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Reset(); }
    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    void Reset(int fd = -1) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }
    // Closes now and reports the error that close found (a delayed write error).
    int Close() {
        const int r = ::close(m_fd);
        m_fd = -1;
        return r;
    }

private:
    int m_fd;
};

// Ignores SIGXFSZ while in scope, so that a write past the file-size limit fails
// with EFBIG instead of killing the process.
class IgnoreFileSizeSignal {
public:
    IgnoreFileSizeSignal() {
        struct sigaction ignore{};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        m_saved = ::sigaction(SIGXFSZ, &ignore, &m_old) == 0;
    }
    ~IgnoreFileSizeSignal() {
        if (m_saved) ::sigaction(SIGXFSZ, &m_old, nullptr);
    }
    IgnoreFileSizeSignal(const IgnoreFileSizeSignal&) = delete;
    IgnoreFileSizeSignal& operator=(const IgnoreFileSizeSignal&) = delete;

private:
    struct sigaction m_old{};
    bool m_saved = false;
};

std::string WriteError(const std::string& path, int error) {
    if (error == EFBIG) return ErrorText(T::Save, path, T::SizeLimit);
    return ErrnoText(T::Write, path, error);
}

// Writes all bytes; returns 0 or the errno of the failing write.
int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(w);
    }
    return 0;
}

// Whether the user may write the existing file, as open(O_WRONLY) would decide.
// Root may write anything, so for root a file without any write bit counts as
// write-protected, as editors treat it.
bool MayWrite(const std::string& path, const struct stat& st) {
    if (::geteuid() == 0) return (st.st_mode & 0222) != 0;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 || errno != EACCES;
}

std::string RandomName(const std::string& dir) {
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = dir + "/" + kTemporaryPrefix;
    for (int i = 0; i < 12; ++i) name += kChars[engine() % (sizeof kChars - 1)];
    return name;
}

// Gives the new file the owner, group and mode of the one it replaces. Someone
// other than root cannot give a file away: replacing another user's file (one they
// may write) is refused rather than silently taking it over; the group is kept
// where the user may set it.
std::string KeepAttributes(int fd, const std::string& target, const struct stat* old) {
    if (!old) return {};
    if (::fchown(fd, old->st_uid, old->st_gid) != 0) {
        if (old->st_uid != ::geteuid())
            return ErrorText(T::Save, target, T::OtherOwner);
        // Outside that group the new file keeps the user's own group.
        [[maybe_unused]] const int groupKept = ::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
    }
    // After fchown, which may clear the set-id bits.
    if (::fchmod(fd, old->st_mode & 07777) != 0) return ErrnoText(T::SetPermissions, target);
    return {};
}

std::string FillTemporary(int fd, const std::string& target, std::span<const std::uint8_t> bytes,
                          const struct stat* old) {
    if (std::string e = KeepAttributes(fd, target, old); !e.empty()) return e;
    {
        IgnoreFileSizeSignal guard;
        if (const int e = WriteAll(fd, bytes)) return WriteError(target, e);
    }
    if (::fsync(fd) != 0) return ErrnoText(T::Write, target);
    return {};
}

void SyncDirectory(const std::string& dir) {
    // A file system that cannot sync a directory (EINVAL) has nothing to lose here.
    Fd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.Valid()) (void)::fsync(d.Get());
}

enum class TmpfileResult { Done, Failed, Unsupported };

// The unnamed way: nothing has a name until the complete file is linked in, so a
// killed save leaves nothing behind. Unsupported when the file system or kernel
// has no O_TMPFILE or the file cannot be linked; the caller then uses a named file.
TmpfileResult SaveViaUnnamedFile(const std::string& target, const std::string& dir,
                                 std::span<const std::uint8_t> bytes, const struct stat* old, std::string& error) {
    Fd fd(::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (!fd.Valid()) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return TmpfileResult::Unsupported;
        error = PlaceError(T::Create, target, errno);
        return TmpfileResult::Failed;
    }
    error = FillTemporary(fd.Get(), target, bytes, old);
    if (!error.empty()) return TmpfileResult::Failed;

    const std::string procPath = "/proc/self/fd/" + std::to_string(fd.Get());
    // Errors that mean "this cannot be linked here" rather than "this directory refuses".
    auto unlinkable = [] { return errno == ENOENT || errno == EXDEV || errno == EPERM || errno == EOPNOTSUPP; };
    auto linkTo = [&](const std::string& name) {
        return ::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    };
    // A new file is linked in under its own name at once; an existing one (or one
    // that appeared meanwhile) is linked under a temporary name and renamed over it.
    if (!old) {
        if (linkTo(target)) return TmpfileResult::Done;
        if (unlinkable()) return TmpfileResult::Unsupported;
        if (errno != EEXIST) {
            error = PlaceError(T::Create, target, errno);
            return TmpfileResult::Failed;
        }
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = RandomName(dir);
        if (!linkTo(name)) {
            if (errno == EEXIST) continue;
            if (unlinkable()) return TmpfileResult::Unsupported;
            error = PlaceError(T::Create, target, errno);
            return TmpfileResult::Failed;
        }
        if (::rename(name.c_str(), target.c_str()) != 0) {
            error = PlaceError(T::Replace, target, errno);
            ::unlink(name.c_str());
            return TmpfileResult::Failed;
        }
        return TmpfileResult::Done;
    }
    error = ErrorText(T::Create, PlaceOf(target), T::NoTemporaryName);
    return TmpfileResult::Failed;
}

// The named way, for file systems without unnamed files: a temporary file beside
// the target, removed on every error.
std::string SaveViaNamedFile(const std::string& target, const std::string& dir, std::span<const std::uint8_t> bytes,
                             const struct stat* old) {
    std::string tmpl = dir + "/" + kTemporaryPrefix + "XXXXXX";
    Fd fd(::mkostemp(tmpl.data(), O_CLOEXEC));
    if (!fd.Valid()) return PlaceError(T::Create, target, errno);
    std::string error;
    if (old) {
        error = FillTemporary(fd.Get(), target, bytes, old);
    } else {
        // mkostemp creates 0600; a new file gets what open would have given it.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(fd.Get(), 0666 & ~mask) != 0) error = ErrnoText(T::SetPermissions, target);
        if (error.empty()) error = FillTemporary(fd.Get(), target, bytes, nullptr);
    }
    if (fd.Close() != 0 && error.empty()) error = ErrnoText(T::Write, target);
    if (error.empty() && ::rename(tmpl.c_str(), target.c_str()) != 0) error = PlaceError(T::Replace, target, errno);
    if (!error.empty()) ::unlink(tmpl.c_str());
    return error;
}

// Checks what stands at target: nothing, or a file the write may replace; old is
// filled when it exists. A write that replaces the name only refuses a directory
// (its rename would fail) and looks no further.
std::string CheckTarget(const std::string& target, bool replaceName, struct stat& old, bool& exists) {
    exists = ::lstat(target.c_str(), &old) == 0;
    if (!exists) return errno == ENOENT ? std::string() : ErrnoText(T::Save, target);
    if (S_ISDIR(old.st_mode)) return ErrorText(T::Save, target, T::Directory);
    if (replaceName) {
        exists = S_ISREG(old.st_mode);
        return {};
    }
    if (!S_ISREG(old.st_mode)) return ErrorText(T::Save, target, T::NotRegular);
    if (!MayWrite(target, old)) return ErrorText(T::Save, target, T::PermissionDenied);
    return {};
}

std::string WriteResolved(const std::string& target, std::span<const std::uint8_t> bytes,
                          const struct stat* keepFrom) {
    const std::string dir = DirectoryOf(target);
    std::string error;
    switch (SaveViaUnnamedFile(target, dir, bytes, keepFrom, error)) {
        case TmpfileResult::Done: break;
        case TmpfileResult::Failed: return error;
        case TmpfileResult::Unsupported:
            if (error = SaveViaNamedFile(target, dir, bytes, keepFrom); !error.empty()) return error;
            break;
    }
    SyncDirectory(dir);
    return {};
}

// A save killed between linking its finished file under a temporary name and the
// rename (or, without unnamed files, while writing its named one) leaves that file
// behind. Those of the user's own that are older than a minute are removed: regular
// files only, looked at and removed without following a link; nothing else is touched.
void RemoveOldLeftovers(const std::string& dir) {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(dir.c_str()), ::closedir);
    if (!listing) return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing.get()))
        if (std::strncmp(entry->d_name, kTemporaryPrefix, sizeof kTemporaryPrefix - 1) == 0)
            names.emplace_back(entry->d_name);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const int d = ::dirfd(listing.get());
    for (const std::string& name : names) {
        struct stat st{};
        if (::fstatat(d, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        if (now.tv_sec - st.st_mtim.tv_sec <= kLeftoverSeconds) continue;
        (void)::unlinkat(d, name.c_str(), 0);
    }
}

// Copies the file about to be replaced to NAME~, keeping its owner, group and mode;
// NAME~ is reached as the file itself is (through links or not).
std::string MakeBackup(const std::string& target, const struct stat& old, bool replaceName) {
    std::string backup = target + "~";
    if (!replaceName) {
        if (std::string e = ResolveSaveTarget(target + "~", backup); !e.empty()) return e;
    }
    struct stat existing{};
    bool exists = false;
    if (std::string e = CheckTarget(backup, replaceName, existing, exists); !e.empty()) return e;
    std::vector<std::uint8_t> previous;
    if (std::string e = ReadRegularFile(target, static_cast<std::size_t>(old.st_size), previous); !e.empty())
        return e;
    return WriteResolved(backup, previous, &old);
}

}  // namespace

std::string ReadRegularFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                            const ReadOptions& options, ReadFailure* failure) {
    out.clear();
    ReadFailure ignored = ReadFailure::None;
    ReadFailure& why = failure ? *failure : ignored;
    why = ReadFailure::Other;
    // Non-blocking, so that a FIFO without a writer (or a device that waits for a
    // carrier) cannot hold the open; refused right after, before any read.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid()) {
        if (errno == ENOENT) why = ReadFailure::Missing;
        return ErrnoText(T::Open, path);
    }
    struct stat st{};
    if (::fstat(fd.Get(), &st) != 0) return ErrnoText(T::Open, path);
    if (S_ISDIR(st.st_mode)) return ErrorText(T::Open, path, T::Directory);
    if (!S_ISREG(st.st_mode)) return ErrorText(T::Open, path, T::NotRegular);
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0) (void)::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);

    // One byte more than allowed tells a file at the limit from a longer one.
    const std::size_t limit = options.refuseLarger && maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
    // Sized by what the file holds now (plus one byte to see it end), grown if it grows.
    const auto size = static_cast<std::size_t>(st.st_size);
    out.resize(size < limit ? size + 1 : limit);
    std::size_t got = 0;
    while (got < limit) {
        if (got == out.size()) out.resize(std::min(limit, std::max<std::size_t>(1, out.size() * 2)));
        const ssize_t r = ::read(fd.Get(), out.data() + got, out.size() - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            out.clear();
            return ErrnoText(T::Read, path, e);
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    if (got > maxBytes) {
        out.clear();
        why = ReadFailure::TooLarge;
        return ErrorText(T::Read, path, FillFields(EnglishOf(T::Larger), {std::to_string(maxBytes)}));
    }
    out.resize(got);
    why = ReadFailure::None;
    return {};
}

std::string ResolveSaveTarget(const std::string& path, std::string& target) {
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st{};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            // A missing file (also at the end of a dangling link) is created; other
            // errors show when the save looks at the file.
            target = current;
            return {};
        }
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n < 0) return ErrnoText(T::FollowLink, current);
        if (static_cast<std::size_t>(n) >= link.size()) return ErrorText(T::FollowLink, current, T::LinkChanged);
        link.resize(static_cast<std::size_t>(n));
        current = link.starts_with('/') ? link : DirectoryOf(current) + "/" + link;
    }
    return ErrnoText(T::Save, path, ELOOP);
}

std::string BackupPathOf(const std::string& path) {
    std::string target;
    if (!ResolveSaveTarget(path, target).empty()) target = path;
    return target + "~";
}

std::string WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                const WriteOptions& options) {
    std::string target = path;
    if (!options.replaceName) {
        if (std::string e = ResolveSaveTarget(path, target); !e.empty()) return e;
    }
    struct stat old{};
    bool exists = false;
    if (std::string e = CheckTarget(target, options.replaceName, old, exists); !e.empty()) return e;
    if (options.keepBackup && exists) {
        if (std::string e = MakeBackup(target, old, options.replaceName); !e.empty())
            return ErrorText(T::KeepBackup, target, e);
    }
    // Replacing the name, the new file is the user's own, whatever stood there.
    if (std::string e = WriteResolved(target, bytes, exists && !options.replaceName ? &old : nullptr); !e.empty())
        return e;
    RemoveOldLeftovers(DirectoryOf(target));
    return {};
}

namespace {

// The file and the reason of an error in the form of `form`: the reason follows the
// last ": " (a file name may hold one, a reason never does), a backup's error the
// form's own words.
std::optional<std::pair<std::string_view, std::string_view>> SplitError(std::string_view error, std::string_view form) {
    const std::size_t file = form.find("%1");
    const std::size_t why = form.find("%2");
    const std::string_view before = form.substr(0, file);
    const std::string_view between = form.substr(file + 2, why - file - 2);
    if (!error.starts_with(before)) return std::nullopt;
    error.remove_prefix(before.size());
    const std::size_t at = between == ": " ? error.rfind(between) : error.find(between);
    if (at == std::string_view::npos) return std::nullopt;
    return std::pair{error.substr(0, at), error.substr(at + between.size())};
}

// The limit a "larger than N bytes" reason names.
std::optional<std::string> LargerLimit(std::string_view why) {
    const std::string_view form = EnglishOf(FileErrorText::Larger);
    const std::string_view before = form.substr(0, form.find("%1"));
    const std::string_view after = form.substr(form.find("%1") + 2);
    if (why.size() <= before.size() + after.size() || !why.starts_with(before) || !why.ends_with(after))
        return std::nullopt;
    return std::string(why.substr(before.size(), why.size() - before.size() - after.size()));
}

}  // namespace

std::string FileErrorIn(std::string_view error, const FileErrorFormats& texts) {
    // A translation without the English's fields gives the English.
    const auto text = [&texts](FileErrorText t) -> std::string_view {
        const std::string& translated = texts[static_cast<std::size_t>(t)];
        return NumberedFieldsMatch(translated, EnglishOf(t)) ? std::string_view(translated) : EnglishOf(t);
    };
    if (const std::string_view reason = EnglishOf(T::NotChannelDatabase);
        error.size() > reason.size() && error.ends_with(reason)) {
        std::string out(error.substr(0, error.size() - reason.size()));
        return out + std::string(text(T::NotChannelDatabase));
    }
    for (const FileErrorText form : {T::Create, T::Replace, T::Write, T::Save, T::Open, T::Read, T::SetPermissions,
                                     T::KeepBackup, T::FollowLink}) {
        const auto parts = SplitError(error, EnglishOf(form));
        if (!parts) continue;
        std::string why(parts->second);
        if (form == T::KeepBackup) {
            why = FileErrorIn(why, texts);
        } else if (const auto limit = LargerLimit(why)) {
            why = FillFields(text(T::Larger), {*limit});
        } else {
            for (const FileErrorText reason : {T::Directory, T::NotRegular, T::PermissionDenied, T::SizeLimit,
                                               T::NoTemporaryName, T::OtherOwner, T::LinkChanged}) {
                if (why == EnglishOf(reason)) why = text(reason);
            }
        }
        return FillFields(text(form), {std::string(parts->first), why});
    }
    return std::string(error);
}

}  // namespace korvel
