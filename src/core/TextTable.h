// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts with numbered fields (%1 to %9, standing for what a text names) and tables
// of them, the English ones and the translations that replace them one by one.

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace korvel {

template <std::size_t N>
std::array<std::string, N> TextStrings(const std::array<const char*, N>& texts) {
    std::array<std::string, N> strings;
    for (std::size_t i = 0; i < N; ++i) strings[i] = texts[i];
    return strings;
}

// The %1 to %9 fields of text in order of their numbers.
inline std::string NumberedFields(std::string_view text) {
    std::string fields;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') fields.push_back(text[++i]);
    }
    std::sort(fields.begin(), fields.end());
    return fields;
}

// Whether text has the %1 to %9 fields of english, in any order.
inline bool NumberedFieldsMatch(std::string_view text, std::string_view english) {
    return NumberedFields(text) == NumberedFields(english);
}

// text with %1 to %9 replaced by args in order; a field without an arg stays as it is.
inline std::string FillFields(std::string_view text, std::initializer_list<std::string> args) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t n = i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - '1') : args.size();
        if (text[i] == '%' && n < args.size() && n < 9) {
            out += args.begin()[n];
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace korvel
