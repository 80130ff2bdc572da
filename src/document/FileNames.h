// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File names as the file system holds them: bytes, not always UTF-8 (a Latin-1
// "caf\xe9.qnd"). Qt 6 decodes names as UTF-8 and loses such bytes, so the editor
// carries a name as a QString in which each byte that is not UTF-8 stands as the
// lone surrogate U+DC80 + byte; encoding gives the same bytes back.

#include <QByteArray>
#include <QString>
#include <string>

class QUrl;
namespace korvel {
class LanguageTable;
}

QString DecodeFileName(const QByteArray& bytes);
QByteArray EncodeFileName(const QString& name);
// The same for the core, which takes and gives file names as std::string bytes.
std::string FileNameBytes(const QString& name);
QString FileNameFromBytes(const std::string& bytes);

// The name for the user's eye: a byte that is not UTF-8 shows as its Latin-1 letter.
QString DisplayFileName(const QString& name);

// An error of the core's file functions (FileAccess) for the user's eye: in the
// language, the file shown as DisplayFileName shows it.
QString FileErrorMessage(const std::string& error, const korvel::LanguageTable& language);

// The local file a dropped URL names, its percent-encoded bytes kept; empty when not local.
QString LocalFileOfUrl(const QUrl& url);

// Whether the name is a path that exists (followed through links).
bool FileNameExists(const QString& name);
// The name made absolute against the working directory and cleaned ("a/../b" → "b").
QString AbsoluteFileName(const QString& name);
