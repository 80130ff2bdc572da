// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/RememberedSettings.h"

#include <QFileInfo>
#include <QSettings>

namespace korvel::settings {

namespace {
const QString kLastDirectory = QStringLiteral("Settings/LastDirectory");
const QString kLastSerialPort = QStringLiteral("Settings/LastSerialPort");
}  // namespace

QString LastDirectory() {
    return QSettings(kOrganisation, kApplication).value(kLastDirectory).toString();
}

void RememberChosenFile(const QString& path) {
    if (path.isEmpty()) return;
    QSettings(kOrganisation, kApplication).setValue(kLastDirectory, QFileInfo(path).absolutePath());
}

QString LastSerialPort() {
    return QSettings(kOrganisation, kApplication).value(kLastSerialPort).toString();
}

void RememberSerialPort(const QString& port) {
    QSettings(kOrganisation, kApplication).setValue(kLastSerialPort, port);
}

}  // namespace korvel::settings
