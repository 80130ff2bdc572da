// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/charset/Charset.h"

#include <algorithm>
#include <cctype>

namespace korvel {

namespace {

constexpr std::array<char32_t, 256> Latin1Table() {
    std::array<char32_t, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = static_cast<char32_t>(b);
    return t;
}

constexpr std::array<char32_t, 256> Windows1252Table() {
    std::array<char32_t, 256> t = Latin1Table();
    constexpr char32_t kHigh[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    for (int i = 0; i < 32; ++i) t[0x80 + i] = kHigh[i] ? kHigh[i] : kUndefinedByteBase + 0x80 + i;
    return t;
}

constexpr Charset kWindows1252{"windows-1252", "Western (Windows-1252)", CharsetScript::Western, Windows1252Table()};
constexpr Charset kIso88591{"iso-8859-1", "Western (ISO-8859-1)", CharsetScript::Western, Latin1Table()};

struct Alias {
    std::string_view alias;
    const Charset* set;
};
constexpr Alias kAliases[] = {
    {"windows-1252", &kWindows1252}, {"cp1252", &kWindows1252},  {"iso-8859-1", &kIso88591},
    {"iso8859-1", &kIso88591},       {"latin1", &kIso88591},     {"latin-1", &kIso88591},
};

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next character of utf8 from i; U+FFFD (and i past the bad byte) when malformed.
char32_t NextUtf8(std::string_view utf8, std::size_t& i) {
    const auto b = static_cast<unsigned char>(utf8[i++]);
    if (b < 0x80) return b;
    int extra = 0;
    char32_t c = 0;
    if ((b & 0xE0) == 0xC0) {
        extra = 1;
        c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        c = b & 0x07;
    } else {
        return 0xFFFD;
    }
    if (i + extra > utf8.size()) return 0xFFFD;
    for (int k = 0; k < extra; ++k) {
        const auto cont = static_cast<unsigned char>(utf8[i]);
        if ((cont & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (cont & 0x3F);
        ++i;
    }
    constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
    return c;
}

}  // namespace

const std::vector<const Charset*>& AllCharsets() {
    static const std::vector<const Charset*> all{&kWindows1252, &kIso88591};
    return all;
}

const Charset* FindCharset(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const Alias& a : kAliases)
        if (a.alias == lower) return a.set;
    return nullptr;
}

const Charset& DefaultCharset() { return kWindows1252; }

std::string DecodeText(const Charset& set, std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char b : bytes) AppendUtf8(out, set.table[static_cast<unsigned char>(b)]);
    return out;
}

std::string DecodeName(const Charset& set, const Name& name) { return DecodeText(set, NameText(name)); }

EncodedText EncodeText(const Charset& set, std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = NextUtf8(utf8, i);
        const auto* hit = std::find(set.table.begin(), set.table.end(), c);
        if (c == 0xFFFD || hit == set.table.end()) return {std::nullopt, c};
        out += static_cast<char>(hit - set.table.begin());
    }
    return {std::move(out), 0};
}

}  // namespace korvel
