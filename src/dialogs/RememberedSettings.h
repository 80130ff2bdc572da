// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the editor remembers between runs in the per-user settings, under the same
// organisation and application as the recent-file list (core/AppInfo.h).

#include <QString>

#include "core/AppInfo.h"

namespace korvel::settings {

// The folder of the file last chosen in a file dialog; empty before the first choice.
QString LastDirectory();
// An empty path (a cancelled dialog) leaves the folder as it was.
void RememberChosenFile(const QString& path);

// The serial port last opened by the connection dialog; empty before the first.
QString LastSerialPort();
void RememberSerialPort(const QString& port);

}  // namespace korvel::settings
