// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lang/TextDecoding.h"

#include "core/Utf8.h"
#include "core/charset/Charset.h"

namespace korvel {

namespace {

// Converts between raw text bytes and code points. The encoding is decided once for the whole
// input: a single malformed UTF-8 sequence sends all of it through the one-byte table, so the two
// decodings never mix within one text.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace

std::u32string DecodeUserText(std::string_view bytes) {
    std::u32string text;
    text.reserve(bytes.size());
    if (IsValidUtf8(bytes)) {
        if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) bytes.remove_prefix(kUtf8Bom.size());
        char32_t cp = 0;
        for (std::size_t i = 0; i < bytes.size();) {
            i += DecodeUtf8At(bytes, i, cp);
            text.push_back(cp);
        }
        return text;
    }
    // The five bytes Windows-1252 leaves undefined keep their C1 code points.
    const auto& windows1252 = DefaultCharset().table;
    for (const char c : bytes) {
        // Plain char may be signed, so without this cast a byte such as 0xE9 could index the table
        // at a negative position.
        const auto b = static_cast<std::uint8_t>(c);
        const char32_t ch = windows1252[b];
        text.push_back(IsUndefinedByte(ch) ? char32_t{b} : ch);
    }
    return text;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t cp : text) AppendUtf8(out, cp);
    return out;
}

}  // namespace korvel
