#include "net/DownloadedList.h"

#include <QFile>

#include "core/ImageFormat.h"
#include "core/QndFile.h"

namespace korvel::net {

DownloadedList ReadDownloadedList(const QString& path) {
    DownloadedList result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.message = QStringLiteral("File Error...");
        return result;
    }
    const QByteArray bytes = file.read(static_cast<qint64>(image::kQndFileSize));
    if (file.error() != QFileDevice::NoError) {
        result.message = QStringLiteral("File Error...");
        return result;
    }
    file.close();
    QndReadResult parsed = ParseQnd(std::vector<std::uint8_t>(bytes.cbegin(), bytes.cend()));
    if (!parsed.ok) {
        result.status = DownloadedList::Status::NotQnd;
        result.message = QStringLiteral("It is not vaild QND File");
        return result;
    }
    QFile::remove(path);
    result.status = DownloadedList::Status::Loaded;
    result.image = std::move(parsed.image);
    return result;
}

}  // namespace korvel::net
