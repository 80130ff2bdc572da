// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/NameText.h"

// Keeps a pointer to set, not a copy, so the set must outlive the decoder.
NameDecoder::NameDecoder(const korvel::Charset& set) : m_set(&set) {
    // Every 8-bit set maps its bytes into the Basic Multilingual Plane; anything
    // else would be a broken table and shows as the replacement character.
    for (std::size_t b = 0; b < m_chars.size(); ++b) {
        const char32_t c = set.table[b];
        m_chars[b] = c <= 0xFFFF && (c < 0xD800 || c > 0xDFFF) ? static_cast<char16_t>(c) : u'\uFFFD';
    }
}

QString NameDecoder::operator()(std::string_view bytes) const {
    // One UTF-16 unit per byte, so the length is known up front and the loop fills every unit left
    // uninitialized here.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    // The cast matters where char is signed: byte 0xE9 would otherwise index the table at -23
    // instead of 233.
    for (const char b : bytes) *out++ = QChar(m_chars[static_cast<unsigned char>(b)]);
    return text;
}

QString NameDecoder::operator()(const korvel::Name& name) const { return (*this)(korvel::NameBytes(name)); }

QString DecodeNameText(const korvel::Charset& set, std::string_view bytes) { return NameDecoder(set)(bytes); }

QString DecodeNameText(const korvel::Charset& set, const korvel::Name& name) { return NameDecoder(set)(name); }

korvel::EncodedText EncodeNameText(const korvel::Charset& set, const QString& text) {
    // Held in a local because the view passed on only points into it.
    const QByteArray utf8 = text.toUtf8();
    return korvel::EncodeText(set, std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString CharsetTitle(const korvel::Charset& set) {
    return QString::fromUtf8(set.title.data(), static_cast<qsizetype>(set.title.size()));
}

