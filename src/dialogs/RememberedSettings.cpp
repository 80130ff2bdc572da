// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/RememberedSettings.h"

#include <QFileInfo>
#include <QSettings>

#include "document/FileNames.h"

namespace korvel::settings {

namespace {
// Keeps the last folder, the last serial port and the chosen character sets in QSettings. Every
// function opens its own QSettings under the same organisation and application, so nothing is
// cached here between calls. Character sets are stored by name and looked up again through
// FindCharset; CharsetOfFile tries the file's own key, then the default key, then DefaultCharset.
const QString kLastDirectory = QStringLiteral("Settings/LastDirectory");
const QString kLastSerialPort = QStringLiteral("Settings/LastSerialPort");
const QString kDefaultCharset = QStringLiteral("Settings/Charset");

// Files by their absolute path's bytes in hex: a key any name can take.
QString FileCharsetKey(const QString& path) {
    // Hex digits hold no slash, which QSettings would read as a group separator: the bytes 2f 61
    // become the key part 2f61.
    return QStringLiteral("FileCharsets/") + QString::fromLatin1(EncodeFileName(AbsoluteFileName(path)).toHex());
}

const Charset* StoredCharset(const QSettings& settings, const QString& key) {
    const QByteArray name = settings.value(key).toString().toUtf8();
    // A missing key gives an empty name and so null, which CharsetOfFile takes as the cue to try
    // its next source.
    return name.isEmpty() ? nullptr : FindCharset(std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
}

void StoreCharset(const QString& key, const Charset& set) {
    // The length is passed along, so the name need not end in a null byte.
    QSettings(kOrganisation, kApplication)
        .setValue(key, QString::fromUtf8(set.name.data(), static_cast<qsizetype>(set.name.size())));
}

}  // namespace

QString LastDirectory() {
    return QSettings(kOrganisation, kApplication).value(kLastDirectory).toString();
}

void RememberChosenFile(const QString& path) {
    if (path.isEmpty()) return;
    // Drops the file's own name: /tv/list.bin stores /tv.
    QSettings(kOrganisation, kApplication).setValue(kLastDirectory, QFileInfo(path).absolutePath());
}

QString LastSerialPort() {
    return QSettings(kOrganisation, kApplication).value(kLastSerialPort).toString();
}

void RememberSerialPort(const QString& port) {
    QSettings(kOrganisation, kApplication).setValue(kLastSerialPort, port);
}

const Charset& CharsetOfFile(const QString& path) {
    const QSettings settings(kOrganisation, kApplication);
    if (!path.isEmpty())
        if (const Charset* set = StoredCharset(settings, FileCharsetKey(path))) return *set;
    const Charset* set = StoredCharset(settings, kDefaultCharset);
    return set ? *set : DefaultCharset();
}

void RememberChosenCharset(const QString& path, const Charset& set) {
    StoreCharset(kDefaultCharset, set);
    RememberFileCharset(path, set);
}

void RememberFileCharset(const QString& path, const Charset& set) {
    if (!path.isEmpty()) StoreCharset(FileCharsetKey(path), set);
}

}  // namespace korvel::settings
