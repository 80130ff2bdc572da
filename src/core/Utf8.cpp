// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Utf8.h"

#include <cstdio>

namespace korvel {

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
        return kReplacementChar;
    }
    const std::size_t start = i;
    for (int k = 0; k < extra; ++k) {
        if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            i = start;
            return kReplacementChar;
        }
        c = (c << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
        ++i;
    }
    constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        i = start;
        return kReplacementChar;
    }
    return c;
}

std::string QuotedText(std::string_view utf8, std::size_t maxChars) {
    std::string out = "\"";
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size(); ++chars) {
        if (chars == maxChars) return out + "\"...";
        const char32_t c = NextUtf8(utf8, i);
        const bool undefined = c >= kUndefinedByteBase && c < kUndefinedByteBase + 0x100;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || (c >= 0x7F && c < 0xA0) || undefined) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(undefined ? c - kUndefinedByteBase : c));
            out += hex;
        } else {
            AppendUtf8(out, c);
        }
    }
    return out + "\"";
}

}  // namespace korvel
