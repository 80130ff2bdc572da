#pragma once
// What the internet loader does with the file it fetched: a channel list becomes an
// image and the file is deleted; anything else is refused and the file stays.

#include <QString>
#include <cstdint>
#include <vector>

namespace korvel::net {

inline constexpr const char* kDownloadFileName = "Temp.QND";

struct DownloadedList {
    enum class Status { Loaded, CannotOpen, NotQnd };
    Status status = Status::CannotOpen;
    std::vector<std::uint8_t> image;  // the whole image when Loaded
    QString message;                  // "File Error..." or "It is not vaild QND File" otherwise
};

// Bytes past the end of a short file take the empty image's pattern; bytes past the
// image are ignored.
DownloadedList ReadDownloadedList(const QString& path);

}  // namespace korvel::net
