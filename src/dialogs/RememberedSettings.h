// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the editor remembers between runs in the per-user settings, under the same
// organisation and application as the recent-file list (core/AppInfo.h).

#include <QString>

#include "core/AppInfo.h"
#include "core/charset/Charset.h"

namespace korvel::settings {

// The folder of the file last chosen in a file dialog; empty before the first choice.
QString LastDirectory();
// An empty path (a cancelled dialog) leaves the folder as it was.
void RememberChosenFile(const QString& path);

// The serial port last opened by the connection dialog; empty before the first.
QString LastSerialPort();
void RememberSerialPort(const QString& port);

// The character set of a file's names: the one last chosen or saved with that file,
// else the default for files met for the first time and new ones (the last set
// chosen anywhere; Windows-1252 before the first choice). An empty path asks for the default.
const Charset& CharsetOfFile(const QString& path);
// A set the user chose: it becomes the default and, with a path, that file's.
void RememberChosenCharset(const QString& path, const Charset& set);
// The set a file was opened or saved with, the default left as it is.
void RememberFileCharset(const QString& path, const Charset& set);

}  // namespace korvel::settings
