// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/DownloadedList.h"

#include <unistd.h>

#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "core/FileAccess.h"
#include "core/ImageFormat.h"
#include "core/QndFile.h"
#include "document/FileNames.h"

namespace korvel::net {

DownloadedList ReadDownloadedList(const QString& path) {
    DownloadedList result;
    const QFileInfo info(AbsoluteFileName(path));
    const std::string encoded = FileNameBytes(info.filePath());
    std::vector<std::uint8_t> bytes;
    if (const std::string error = ReadRegularFile(encoded, image::kQndFileSize, bytes); !error.empty()) {
        result.message = QStringLiteral("File Error...\n\n") + DisplayFileName(FileNameFromBytes(error));
        return result;
    }
    QndReadResult parsed = ParseQnd(bytes);
    if (!parsed.ok) {
        result.status = DownloadedList::Status::NotQnd;
        result.message = QStringLiteral("It is not vaild QND File");
        return result;
    }
    if (bytes.size() < image::kQndFileSize) {
        result.shortNote = QStringLiteral("The downloaded list holds %1 of %2 bytes; the rest is read as empty.")
                               .arg(bytes.size())
                               .arg(image::kQndFileSize);
    }
    // A file someone else took away meanwhile is gone all the same.
    if (::unlink(encoded.c_str()) != 0 && errno != ENOENT) {
        const int error = errno;
        result.deleteFailure = QStringLiteral("The list was loaded, but %1 in %2 could not be deleted: %3")
                                   .arg(DisplayFileName(info.fileName()), DisplayFileName(info.path()),
                                        QString::fromLocal8Bit(std::strerror(error)));
    }
    result.status = DownloadedList::Status::Loaded;
    result.image = std::move(parsed.image);
    return result;
}

}  // namespace korvel::net
