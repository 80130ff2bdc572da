// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names between the model's bytes and the text the editor shows and takes, in the
// character set the user chose. Qt only, so that the dialogs below the document
// convert names the same way as the lists.

#include <QString>
#include <array>
#include <string_view>

#include "core/Database.h"
#include "core/charset/Charset.h"

// Decodes names through a table of the set's 256 characters made once, so that a
// list of thousands of names draws without converting through UTF-8.
class NameDecoder {
public:
    explicit NameDecoder(const korvel::Charset& set = korvel::DefaultCharset());

    const korvel::Charset& charset() const { return *m_set; }
    // Every byte as the set's character.
    QString operator()(std::string_view bytes) const;
    // A name field's bytes up to the first NUL (all 16 without one).
    QString operator()(const korvel::Name& name) const;

private:
    const korvel::Charset* m_set;
    std::array<char16_t, 256> m_chars{};
};

// A name's bytes (or a name field) in the set, for a single use.
QString DecodeNameText(const korvel::Charset& set, std::string_view bytes);
QString DecodeNameText(const korvel::Charset& set, const korvel::Name& name);

// Text as the set's bytes, or the first character it has no byte for.
korvel::EncodedText EncodeNameText(const korvel::Charset& set, const QString& text);

// The set as the user reads it: the whole menu text ("Cyrillic (Windows-1251)"); messages
// use the name within it (CharsetLabel).
QString CharsetTitle(const korvel::Charset& set);
