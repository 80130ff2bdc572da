// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/DownloadedList.h"

#include <unistd.h>

#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "core/FileAccess.h"
#include "core/ImageFormat.h"
#include "core/QndFile.h"
#include "core/lang/LanguageSlots.h"
#include "document/FileNames.h"

namespace korvel::net {

// Reads, parses, then deletes, in that order: both refusals return before the unlink, which is
// what leaves a refused file in place.
DownloadedList ReadDownloadedList(const QString& path, const LanguageTable& language) {
    DownloadedList result;
    const QFileInfo info(AbsoluteFileName(path));
    // The absolute name is encoded once, so the read and the unlink below use the same bytes.
    const std::string encoded = FileNameBytes(info.filePath());
    std::vector<std::uint8_t> bytes;
    // On failure the status keeps its default, CannotOpen.
    if (const std::string error = ReadRegularFile(encoded, image::kQndFileSize, bytes); !error.empty()) {
        result.message = QStringLiteral("File Error...\n\n") + FileErrorMessage(error, language);
        return result;
    }
    QndReadResult parsed = ParseQnd(bytes);
    if (!parsed.ok) {
        result.status = DownloadedList::Status::NotQnd;
        result.message = QStringLiteral("It is not vaild QND File");
        return result;
    }
    // Compares the bytes read from disk, not the parsed image, since only they show how much the
    // file held.
    if (bytes.size() < image::kQndFileSize) {
        result.shortNote = QString::fromStdString(NoticeTextIn(
            language, NoticeText::DownloadShort, {std::to_string(bytes.size()), std::to_string(image::kQndFileSize)}));
    }
    // A file someone else took away meanwhile is gone all the same.
    if (::unlink(encoded.c_str()) != 0 && errno != ENOENT) {
        // Copied at once, because the calls that build the message may change errno.
        const int error = errno;
        // The system's reason stays as the system gives it.
        result.deleteFailure = QString::fromStdString(
            NoticeTextIn(language, NoticeText::DownloadNotDeleted,
                         {DisplayFileName(info.fileName()).toStdString(), DisplayFileName(info.path()).toStdString(),
                          QString::fromLocal8Bit(std::strerror(error)).toStdString()}));
    }
    // Set even when the unlink failed: the list is usable, and deleteFailure carries the problem
    // separately.
    result.status = DownloadedList::Status::Loaded;
    result.image = std::move(parsed.image);
    return result;
}

}  // namespace korvel::net
