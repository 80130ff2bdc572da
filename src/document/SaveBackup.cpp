/*
 * Works out where a file's backup goes and copies the file there. KeepBackup takes the name from
 * BackupTargetOf, strips the suffix to get the resolved file back, reads that file whole into
 * memory and hands the bytes to korvel::WriteFileAtomically. An empty name without an error means
 * there is nothing to copy and counts as success. System reasons are taken from errno, so Reason
 * has to run straight after the call that failed.
 */
#include "document/SaveBackup.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/QndFile.h"

namespace {

std::string Reason(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// The file the links of path lead to, as realpath(3) resolves it.
bool ResolveLinks(const std::string& path, std::string& target) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return false;
    target = resolved;
    std::free(resolved);
    return true;
}

std::string ReadWhole(const std::string& path, std::vector<std::uint8_t>& out) {
    // O_NONBLOCK keeps the open from waiting for a writer when path is a FIFO; the fstat check
    // below then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Reason("cannot read", path);
    struct stat st{};
    std::string error;
    if (::fstat(fd, &st) != 0) {
        error = Reason("cannot read", path);
    } else if (!S_ISREG(st.st_mode)) {
        error = "cannot keep a backup of " + path + ": not a regular file";
    }
    std::uint8_t buffer[65536];
    // Skipped when a check above failed, so the descriptor is still closed on the one way out.
    while (error.empty()) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = Reason("cannot read", path);
        if (n <= 0) break;
        out.insert(out.end(), buffer, buffer + n);
    }
    ::close(fd);
    return error;
}

}  // namespace

std::string BackupTargetOf(const std::string& path, std::string& error) {
    error.clear();
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) return {};  // a new file: nothing to keep
    std::string target;
    if (!ResolveLinks(path, target)) {
        // A dangling link names no file yet: nothing to keep either.
        if (errno == ENOENT && S_ISLNK(st.st_mode)) return {};
        error = Reason("cannot follow", path);
        return {};
    }
    return target + "~";
}

std::string KeepBackup(const std::string& path) {
    std::string error;
    const std::string backup = BackupTargetOf(path, error);
    if (!error.empty() || backup.empty()) return error;
    // Dropping the "~" gives the resolved file: "/a/list.qnd~" is read from "/a/list.qnd".
    const std::string target = backup.substr(0, backup.size() - 1);
    std::vector<std::uint8_t> bytes;
    error = ReadWhole(target, bytes);
    if (!error.empty()) return error;
    error = korvel::WriteFileAtomically(backup, bytes);
    return error.empty() ? std::string() : "cannot keep a backup: " + error;
}
