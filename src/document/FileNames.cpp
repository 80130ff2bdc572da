// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/FileNames.h"

#include <QDir>
#include <QUrl>
#include <sys/stat.h>
#include <unistd.h>

#include "core/FileAccess.h"
#include "core/lang/LanguageSlots.h"

namespace {

// Carries file names between the file system's bytes and QString so that a name that is not valid
// UTF-8 can still be passed back to the system. A byte outside a well-formed sequence becomes the
// lone low surrogate at this base plus its value, 0xFF giving U+DCFF, and EncodeFileName() turns
// it back. The path helpers build on this pair, while DisplayFileName() makes text for the screen
// only.
constexpr char16_t kEscapeBase = 0xDC00;

// Length of the well-formed UTF-8 sequence at p (at most n bytes), or 0.
int Utf8SequenceLength(const unsigned char* p, qsizetype n) {
    const unsigned char c = p[0];
    int len = 0;
    char32_t min = 0;
    char32_t code = 0;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) len = 2, min = 0x80, code = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) len = 3, min = 0x800, code = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) len = 4, min = 0x10000, code = c & 0x07;
    else return 0;
    if (n < len) return 0;
    for (int i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: for E2 82 AC the code goes 0x2, 0x82, 0x20AC.
        code = (code << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

QString DecodeFileName(const QByteArray& bytes) {
    QString name;
    name.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const int len = Utf8SequenceLength(p + i, n - i);
        // Only one byte is escaped before the scan resumes, so FF 41 gives U+DCFF and then A.
        // ASCII bytes are always well formed, so escapes lie in U+DC80 to U+DCFF.
        if (len == 0) {
            name.append(QChar(static_cast<char16_t>(kEscapeBase + p[i])));
            ++i;
        } else {
            name.append(QString::fromUtf8(reinterpret_cast<const char*>(p + i), len));
            i += len;
        }
    }
    return name;
}

QByteArray EncodeFileName(const QString& name) {
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype from = 0;  // start of the run of ordinary characters not yet encoded
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // A low surrogate after a high one is half of a real character, not an escape: U+1F480 is
        // stored as D83D DC80.
        const bool escaped = c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF &&
                             !(i > 0 && name[i - 1].isHighSurrogate());
        if (!escaped) continue;
        bytes.append(name.mid(from, i - from).toUtf8());
        bytes.append(static_cast<char>(c - kEscapeBase));
        from = i + 1;
    }
    bytes.append(name.mid(from).toUtf8());
    return bytes;
}

std::string FileNameBytes(const QString& name) { return EncodeFileName(name).toStdString(); }

QString FileNameFromBytes(const std::string& bytes) { return DecodeFileName(QByteArray::fromStdString(bytes)); }

// One way only: U+DCFF becomes U+00FF, which EncodeFileName() would write as C3 BF instead of FF.
QString DisplayFileName(const QString& name) {
    QString shown = name;
    for (QChar& c : shown) {
        if (c.unicode() >= kEscapeBase + 0x80 && c.unicode() <= kEscapeBase + 0xFF)
            c = QChar(static_cast<char16_t>(c.unicode() - kEscapeBase));
    }
    return QDir::toNativeSeparators(shown);
}

QString FileErrorMessage(const std::string& error, const korvel::LanguageTable& language) {
    return DisplayFileName(FileNameFromBytes(korvel::FileErrorIn(error, korvel::FileErrorTextsIn(language))));
}

QString LocalFileOfUrl(const QUrl& url) {
    if (!url.isLocalFile()) return {};
    // The fully encoded path is pure ASCII, so toLatin1() loses nothing, and %FF becomes the byte
    // FF for DecodeFileName() to escape.
    const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return DecodeFileName(path);
}

// stat() follows links, so a link to nothing counts as missing.
bool FileNameExists(const QString& name) {
    struct stat st{};
    return !name.isEmpty() && ::stat(FileNameBytes(name).c_str(), &st) == 0;
}

QString AbsoluteFileName(const QString& name) {
    if (name.isEmpty()) return name;
    if (name.startsWith(QLatin1Char('/'))) return QDir::cleanPath(name);
    char buffer[4096];
    // getcwd() gives the raw bytes; QDir is the fallback when it fails, as for a path longer than
    // the buffer.
    const QString cwd = ::getcwd(buffer, sizeof buffer) ? DecodeFileName(QByteArray(buffer)) : QDir::currentPath();
    return QDir::cleanPath(cwd + QLatin1Char('/') + name);
}
