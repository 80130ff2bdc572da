// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Utf8.h"

#include <cstdio>

namespace korvel {

// Converts between code points and UTF-8 and builds quoted text. A single strict decoder reports a
// sequence's length or 0, and its callers differ in how they take the 0: the stepping reader
// substitutes a character and goes on, the validity check stops. Quoting walks the text with that
// reader and sends characters that need no escape back through the encoder.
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

std::size_t DecodeUtf8At(std::string_view bytes, std::size_t i, char32_t& out) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    std::size_t len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // C0 and C1 could only begin overlong forms, and 80 to BF are continuation bytes, so none of
    // them can lead.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop reads the continuation bytes; i < size keeps the subtraction from
    // wrapping.
    if (bytes.size() - i < len) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(bytes[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum exposes overlong forms: E0 9F BF decodes to 0x7FF, below the 0x800 that three
    // bytes must reach.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    out = cp;
    return len;
}

char32_t NextUtf8(std::string_view utf8, std::size_t& i) {
    char32_t c = 0;
    const std::size_t len = DecodeUtf8At(utf8, i, c);
    // Moving one byte on failure guarantees progress and keeps what follows: C3 41 gives the
    // replacement character, then "A".
    i += len == 0 ? 1 : len;
    return len == 0 ? kReplacementChar : c;
}

bool IsValidUtf8(std::string_view bytes) {
    char32_t c = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t len = DecodeUtf8At(bytes, i, c);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string QuotedText(std::string_view utf8, std::size_t maxChars) {
    std::string out = "\"";
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size(); ++chars) {
        // Reached only while text remains, so text of exactly maxChars characters gets no dots.
        if (chars == maxChars) return out + "\"...";
        const char32_t c = NextUtf8(utf8, i);
        const bool undefined = IsUndefinedByte(c);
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
            // Room for the backslash, x, two digits and the terminator; U+F781 is written as \x81.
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
