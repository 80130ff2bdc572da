#include "QndFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "ImageCodec.h"
#include "ImageFormat.h"

namespace korvel {

using namespace image;

namespace {

std::string ErrnoText(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

QndReadResult ParseQnd(const std::vector<std::uint8_t>& fileBytes) {
    QndReadResult result;
    if (fileBytes.size() < kQndTagSize || !std::equal(kQndTag, kQndTag + kQndTagSize, fileBytes.begin())) {
        result.error = "not a channel database: the file does not start with the tag V001";
        return result;
    }
    result.image = MakeEmptyImage();
    const std::size_t n = std::min(fileBytes.size() - kQndTagSize, kImageSize);
    std::copy_n(fileBytes.begin() + kQndTagSize, n, result.image.begin());
    result.ok = true;
    return result;
}

QndReadResult ReadQndFile(const std::string& path) {
    QndReadResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.error = ErrnoText("cannot open", path);
        return result;
    }
    struct stat st{};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        result.error = "cannot open " + path + ": it is a directory";
        return result;
    }
    // Nothing past the image matters, so never read more than one file's worth.
    std::vector<std::uint8_t> bytes(kQndFileSize);
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t r = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            result.error = ErrnoText("cannot read", path);
            ::close(fd);
            return result;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    ::close(fd);
    bytes.resize(got);
    result = ParseQnd(bytes);
    if (!result.ok) result.error = path + ": " + result.error;
    return result;
}

std::vector<std::uint8_t> MakeQndBytes(const std::vector<std::uint8_t>& image) {
    std::vector<std::uint8_t> bytes(kQndTagSize + image.size());
    std::copy_n(kQndTag, kQndTagSize, bytes.begin());
    std::copy(image.begin(), image.end(), bytes.begin() + kQndTagSize);
    return bytes;
}

std::string WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::string tmpl = DirectoryOf(path) + "/.korvel-save-XXXXXX";
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return ErrnoText("cannot create a file in", DirectoryOf(path));

    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat st{};
    mode_t mode = 0;
    if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    std::string error;
    if (::fchmod(fd, mode) != 0) error = ErrnoText("cannot set permissions on", tmpl);
    std::size_t done = 0;
    while (error.empty() && done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText("cannot write", path);
        } else {
            done += static_cast<std::size_t>(w);
        }
    }
    if (error.empty() && ::fsync(fd) != 0) error = ErrnoText("cannot write", path);
    if (::close(fd) != 0 && error.empty()) error = ErrnoText("cannot write", path);
    if (error.empty() && ::rename(tmpl.c_str(), path.c_str()) != 0) error = ErrnoText("cannot replace", path);
    if (!error.empty()) ::unlink(tmpl.c_str());
    return error;
}

std::string WriteQndFile(const std::string& path, const std::vector<std::uint8_t>& image) {
    return WriteFileAtomically(path, MakeQndBytes(image));
}

QndLoadResult LoadQndFile(const std::string& path) {
    QndReadResult read = ReadQndFile(path);
    QndLoadResult result;
    result.error = std::move(read.error);
    if (!read.ok) return result;
    result.database = std::make_unique<Database>();
    Decode(ConstImageBytes(read.image.data(), kImageSize), *result.database);
    result.image = std::move(read.image);
    result.ok = true;
    return result;
}

}  // namespace korvel
