// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the editor finds the files it ships with, both installed and in the build tree.
namespace DataPaths {

// The bundled language folder for a program in appDir: <appDir>/../share/korvel/lang when
// that folder exists (an installed program), otherwise the source tree's res/lang.
QString languageDirFor(const QString& appDir);

// languageDirFor() of the running program; needs a QCoreApplication.
QString languageDir();

}  // namespace DataPaths
