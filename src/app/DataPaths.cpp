// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DataPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// The build sets KORVEL_SOURCE_DIR on this file; a program run from its build tree reads
// the files of the checkout it was built from.
#ifndef KORVEL_SOURCE_DIR
#error "KORVEL_SOURCE_DIR must name the source tree"
#endif

namespace DataPaths {

QString languageDirFor(const QString& appDir) {
    const QString installed =
        QDir::cleanPath(appDir + QStringLiteral("/../share/korvel/lang"));
    if (QFileInfo(installed).isDir()) return installed;
    return QDir::cleanPath(QStringLiteral(KORVEL_SOURCE_DIR "/res/lang"));
}

QString languageDir() {
    return languageDirFor(QCoreApplication::applicationDirPath());
}

}  // namespace DataPaths
