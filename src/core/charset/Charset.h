// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 8-bit character sets a receiver's names may be written in. The receiver
// stores bytes and draws them with its own font; which alphabet they mean is the
// user's choice, per file.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Database.h"
#include "core/Utf8.h"

namespace korvel {

// Groups of the View > Character Set menu, in menu order.
enum class CharsetScript {
    Western,
    CentralEuropean,
    Cyrillic,
    Greek,
    Turkish,
    Baltic,
    Hebrew,
    Arabic,
    Vietnamese,
    Other,
};


struct Charset {
    std::string_view name;   // canonical, lower case: "windows-1251", "iso-8859-5", "koi8-r"
    std::string_view title;  // menu text: "Cyrillic (Windows-1251)"
    CharsetScript script;
    std::array<char32_t, 256> table;  // the character of each byte
};

// Every set, grouped by script in menu order.
const std::vector<const Charset*>& AllCharsets();
// The set of a name in its usual spellings, case-insensitive ("windows-1251",
// "cp1251", "iso-8859-5", "latin1", "koi8-r"); nullptr for an unknown name.
const Charset* FindCharset(std::string_view name);
// Windows-1252: what names showed on a Western PC.
const Charset& DefaultCharset();
// ISO-8859-1: each byte b is the character U+00bb, the form of names in files
// written before a set could be chosen (korvel-cli without --charset).
const Charset& ByteForByteCharset();
// The set's name as the title shows it: "Windows-1251", "KOI8-R".
std::string_view CharsetLabel(const Charset& set);

// A character for a message: "ä" (U+00E4); a control or undefined one as (U+0007) alone.
std::string CharacterText(char32_t c);
// "ä" (U+00E4) cannot be stored in Windows-1251; for text that is not UTF-8 (U+FFFD)
// "the text is not valid UTF-8".
std::string UnstorableText(const Charset& set, char32_t c);

// Bytes as UTF-8 text.
std::string DecodeText(const Charset& set, std::string_view bytes);
// A name field's bytes up to the first NUL, as UTF-8 text.
std::string DecodeName(const Charset& set, const Name& name);

// UTF-8 text as the set's bytes. On failure `bytes` is empty and `unstorable` holds the
// first character the set has no byte for (U+FFFD for text that is not UTF-8).
struct EncodedText {
    std::optional<std::string> bytes;
    char32_t unstorable = 0;
};
EncodedText EncodeText(const Charset& set, std::string_view utf8);

}  // namespace korvel
