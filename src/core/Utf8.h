// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// UTF-8: the one encoder and decoder of the core.

#include <cstddef>
#include <string>
#include <string_view>

namespace korvel {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Bytes a character set leaves undefined travel as U+F700 + byte (private use), so
// every byte survives decoding and encoding unchanged.
inline constexpr char32_t kUndefinedByteBase = 0xF700;

// Whether c stands for a byte its character set leaves undefined.
constexpr bool IsUndefinedByte(char32_t c) { return c >= kUndefinedByteBase && c < kUndefinedByteBase + 0x100; }

// Appends the code point c as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// Decodes the sequence at bytes[i] (i < size) into out; returns its length, or 0 when
// it is not well-formed (overlong, a surrogate, above U+10FFFF, cut short).
std::size_t DecodeUtf8At(std::string_view bytes, std::size_t i, char32_t& out);

// The character of utf8 at i, moving i past it; kReplacementChar (and i past the
// first byte) for a malformed, overlong or surrogate sequence. i must be < size.
char32_t NextUtf8(std::string_view utf8, std::size_t& i);

// True when the bytes are well-formed UTF-8 throughout.
bool IsValidUtf8(std::string_view bytes);

// Text (UTF-8) in double quotes, safe on one line of a terminal or a message: a quote
// and a backslash are escaped, and a control character (C0, DEL and C1, which a
// terminal may obey) is written as \n, \r, \t or \xHH, so no text can send an escape
// sequence or split a line; so is a byte a character set leaves undefined. Text of
// more than maxChars characters is cut there, with "..." after the closing quote.
std::string QuotedText(std::string_view utf8, std::size_t maxChars = std::string_view::npos);

}  // namespace korvel
