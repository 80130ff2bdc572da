// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/charset/Charset.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

#include "core/Utf8.h"

namespace korvel {

namespace {

#include "core/charset/CharsetTables.inc"

using S = CharsetScript;

// AllCharsets hands out the rows in this order, so the sets of one script stay together and the
// groups follow the order of CharsetScript. ByName compares the first column as it stands, so a
// new name must be lower case with '-' and in the form Canonical produces.
constexpr Charset kSets[] = {
    {"windows-1252", "Western (Windows-1252)", S::Western, kWindows1252Table},
    {"iso-8859-1", "Western (ISO-8859-1)", S::Western, kIso8859_1Table},
    {"iso-8859-15", "Western (ISO-8859-15)", S::Western, kIso8859_15Table},
    {"iso-8859-10", "Nordic (ISO-8859-10)", S::Western, kIso8859_10Table},
    {"iso-8859-14", "Celtic (ISO-8859-14)", S::Western, kIso8859_14Table},
    {"windows-1250", "Central European (Windows-1250)", S::CentralEuropean, kWindows1250Table},
    {"iso-8859-2", "Central European (ISO-8859-2)", S::CentralEuropean, kIso8859_2Table},
    {"iso-8859-16", "South-Eastern European (ISO-8859-16)", S::CentralEuropean, kIso8859_16Table},
    {"windows-1251", "Cyrillic (Windows-1251)", S::Cyrillic, kWindows1251Table},
    {"iso-8859-5", "Cyrillic (ISO-8859-5)", S::Cyrillic, kIso8859_5Table},
    {"koi8-r", "Cyrillic (KOI8-R)", S::Cyrillic, kKoi8RTable},
    {"koi8-u", "Cyrillic/Ukrainian (KOI8-U)", S::Cyrillic, kKoi8UTable},
    {"windows-1253", "Greek (Windows-1253)", S::Greek, kWindows1253Table},
    {"iso-8859-7", "Greek (ISO-8859-7)", S::Greek, kIso8859_7Table},
    {"windows-1254", "Turkish (Windows-1254)", S::Turkish, kWindows1254Table},
    {"iso-8859-9", "Turkish (ISO-8859-9)", S::Turkish, kIso8859_9Table},
    {"windows-1257", "Baltic (Windows-1257)", S::Baltic, kWindows1257Table},
    {"iso-8859-13", "Baltic (ISO-8859-13)", S::Baltic, kIso8859_13Table},
    {"iso-8859-4", "Baltic (ISO-8859-4)", S::Baltic, kIso8859_4Table},
    {"windows-1255", "Hebrew (Windows-1255)", S::Hebrew, kWindows1255Table},
    {"iso-8859-8", "Hebrew (ISO-8859-8)", S::Hebrew, kIso8859_8Table},
    {"windows-1256", "Arabic (Windows-1256)", S::Arabic, kWindows1256Table},
    {"iso-8859-6", "Arabic (ISO-8859-6)", S::Arabic, kIso8859_6Table},
    {"windows-1258", "Vietnamese (Windows-1258)", S::Vietnamese, kWindows1258Table},
    {"iso-8859-3", "South European (ISO-8859-3)", S::Other, kIso8859_3Table},
    {"iso-8859-11", "Thai (ISO-8859-11)", S::Other, kIso8859_11Table},
};

// An exact search that folds nothing, so callers with user input go through FindCharset. The
// result points into kSets and stays valid for the whole run.
const Charset* ByName(std::string_view name) {
    for (const Charset& set : kSets)
        if (set.name == name) return &set;
    return nullptr;
}

// The other usual spellings of the sets' names, lower case, '_' read as '-'.
constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
    {"latin1", "iso-8859-1"},  {"latin2", "iso-8859-2"},  {"latin3", "iso-8859-3"},   {"latin4", "iso-8859-4"},
    {"latin5", "iso-8859-9"},  {"latin6", "iso-8859-10"}, {"latin7", "iso-8859-13"},  {"latin8", "iso-8859-14"},
    {"latin9", "iso-8859-15"}, {"latin10", "iso-8859-16"}, {"koi8r", "koi8-r"},       {"koi8u", "koi8-u"},
};

// "windows-1251" from "cp1251", "win1251", "windows1251", "cp-1251"; "iso-8859-5" from
// "iso8859-5", "iso88595", "iso-8859_5" (already '_' -> '-'); "latin-1" as "latin1".
std::string Canonical(std::string lower) {
    // The length and the digits "125" are both tested, so "cp1251" (2 + 4 characters) becomes
    // "windows-1251" while "cp866" passes through unchanged. The last digit is not tested:
    // "cp1259" becomes "windows-1259", which ByName then fails to find.
    for (const std::string_view prefix : {"windows-", "windows", "win-", "win", "cp-", "cp"})
        if (lower.starts_with(prefix) && lower.size() == prefix.size() + 4 && lower.compare(prefix.size(), 3, "125") == 0)
            return "windows-" + lower.substr(prefix.size());
    // Prefixes ending in '-' must come first: "iso-8859" tried on "iso-8859-5" would leave "-5"
    // and give "iso-8859--5".
    for (const std::string_view prefix : {"iso-8859-", "iso8859-", "iso-8859", "iso8859"})
        if (lower.starts_with(prefix) && lower.size() > prefix.size())
            return "iso-8859-" + lower.substr(prefix.size());
    if (lower.starts_with("latin-")) lower.erase(5, 1);
    for (const auto& [alias, name] : kAliases)
        if (alias == lower) return std::string(name);
    // Names already canonical, such as "koi8-r", end up here, and so do unknown ones, which ByName
    // turns into nullptr.
    return lower;
}

}  // namespace

const std::vector<const Charset*>& AllCharsets() {
    // Filled once, on the first call; later calls share the same vector, whose pointers lead into
    // kSets.
    static const std::vector<const Charset*> all = [] {
        std::vector<const Charset*> v;
        for (const Charset& set : kSets) v.push_back(&set);
        return v;
    }();
    return all;
}

const Charset* FindCharset(std::string_view name) {
    std::string lower(name);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // bytes from 0x80 up would be where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return c == '_' ? '-' : static_cast<char>(std::tolower(c));
    });
    // The longest canonical name has 12 characters, so the limit of 32 leaves room for other
    // spellings and drops long input before Canonical copies it about.
    if (lower.empty() || lower.size() > 32) return nullptr;
    return ByName(Canonical(std::move(lower)));
}

// The result is dereferenced without a test, so kSets must keep a row of this name.
const Charset& DefaultCharset() { return *ByName("windows-1252"); }

// Depends on its row in kSets in the same way as DefaultCharset.
const Charset& ByteForByteCharset() { return *ByName("iso-8859-1"); }

std::string_view CharsetLabel(const Charset& set) {
    // The last '(' counts, so a title may hold others before it. For "Cyrillic (Windows-1251)"
    // open is 9 and the size 23, which gives 23 - 9 - 2 = 12 characters from index 10.
    const std::size_t open = set.title.rfind('(');
    if (open == std::string_view::npos || !set.title.ends_with(')')) return set.title;
    return set.title.substr(open + 1, set.title.size() - open - 2);
}

std::string CharacterText(char32_t c) {
    std::string out;
    // Control characters would be invisible or upset the message, and surrogates and values above
    // U+10FFFF have no UTF-8 form, so for these the code stands alone.
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0) || c == kReplacementChar || c > 0x10FFFF ||
                         (c >= 0xD800 && c <= 0xDFFF) || IsUndefinedByte(c);
    if (!control) {
        out += '"';
        AppendUtf8(out, c);
        out += "\" ";
    }
    // The largest 32-bit value prints as "U+FFFFFFFF", 10 characters and a NUL, so 16 is enough;
    // %04X pads short codes, as in U+0007.
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return out + "(" + code + ")";
}

std::string UnstorableText(const Charset& set, char32_t c) {
    // EncodeText reports U+FFFD for input it could not decode, and then no character set would
    // help, so the set is not named.
    if (c == kReplacementChar) return "the text is not valid UTF-8";
    return CharacterText(c) + " cannot be stored in " + std::string(CharsetLabel(set));
}

std::string DecodeText(const Charset& set, std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    // Without the cast a byte such as 0xE4 would be a negative index where char is signed. A NUL
    // is decoded like other bytes here; DecodeName cuts the field before it calls.
    for (const char b : bytes) AppendUtf8(out, set.table[static_cast<unsigned char>(b)]);
    return out;
}

std::string DecodeName(const Charset& set, const Name& name) { return DecodeText(set, NameBytes(name)); }

EncodedText EncodeText(const Charset& set, std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // The loop head has no increment because NextUtf8 takes i by reference and moves it past the
    // character it read.
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = NextUtf8(utf8, i);
        // The index in the table is the byte: U+00E4 is found at 0xE4 in ISO-8859-1. If a table
        // held a character twice, the lower byte would be used.
        const auto* hit = std::find(set.table.begin(), set.table.end(), c);
        // U+FFFD is refused before the table is trusted, so broken UTF-8 gets no byte even if a
        // table contains that character. The bytes gathered so far are dropped.
        if (c == kReplacementChar || hit == set.table.end()) return {std::nullopt, c};
        out += static_cast<char>(hit - set.table.begin());
    }
    // Empty text succeeds with an empty string, which callers must tell apart from the nullopt of
    // a failure.
    return {std::move(out), 0};
}

}  // namespace korvel
