// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// UTF-8: the one encoder and decoder of the core.

#include <cstddef>
#include <string>
#include <string_view>

namespace korvel {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Appends the code point c as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// The character of utf8 at i, moving i past it; kReplacementChar (and i past the
// first byte) for a malformed, overlong or surrogate sequence. i must be < size.
char32_t NextUtf8(std::string_view utf8, std::size_t& i);

}  // namespace korvel
