// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the internet loader does with the file it fetched: a channel list becomes an
// image and the file is deleted; anything else is refused and the file stays.

#include <QString>
#include <cstdint>
#include <vector>

#include "core/lang/LanguageFile.h"

namespace korvel::net {

inline constexpr const char* kDownloadFileName = "Temp.QND";

struct DownloadedList {
    enum class Status { Loaded, CannotOpen, NotQnd };
    Status status = Status::CannotOpen;
    std::vector<std::uint8_t> image;  // the whole image when Loaded
    // When not Loaded: "It is not vaild QND File", or "File Error..." and the reason after an empty line.
    QString message;
    // When Loaded, each empty when there is nothing to say:
    QString shortNote;      // one line for the status bar: the file held less than a full image
    QString deleteFailure;  // the file could not be deleted after loading, with the reason
};

// Reads only a regular file, without waiting in open() (a FIFO is refused). Bytes
// past the end of a short file take the empty image's pattern; bytes past the
// image are ignored.
// The notes of our own are in the language.
DownloadedList ReadDownloadedList(const QString& path, const LanguageTable& language = LanguageTable());

}  // namespace korvel::net
