// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <iconv.h>

#include <cctype>
#include <optional>
#include <string>

#include "core/Utf8.h"
#include "core/charset/Charset.h"

using namespace korvel;

namespace {

// Checks the single-byte character sets against iconv and against fixed examples. The EverySet
// tests run once per set and cover decoding, the round trip and lookup by name. The others cover
// the order of the list, accepted and refused spellings, encoding of UTF-8 and the wording of
// error messages. The helpers here prepare names for iconv and reduce its answer for one byte to a
// character or nothing.
std::string Upper(std::string_view name) {
    std::string s(name);
    // toupper() takes an int that must fit an unsigned char; a negative char would be undefined
    // behaviour.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// What glibc makes of the byte alone: its character, or nothing when iconv refuses it.
std::optional<char32_t> IconvDecode(iconv_t cd, unsigned char byte) {
    char in[1] = {static_cast<char>(byte)};
    // Room for four characters, so a byte that yields more than one is caught by the size check
    // rather than by a full buffer.
    char32_t out[4] = {};
    char* inPtr = in;
    std::size_t inLeft = 1;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof out;
    // Puts the converter back in its initial state, since the same cd serves all 256 bytes and
    // must not carry anything over.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
    // Windows-1255 and -1258 hold a base letter back until they know whether a mark follows.
    if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
    // Exactly one character counts as an answer; no output and several characters are both treated
    // as undefined.
    if (sizeof out - outLeft != sizeof(char32_t)) return std::nullopt;
    return out[0];
}

class EverySet : public ::testing::TestWithParam<const Charset*> {};

TEST_P(EverySet, EachByteDecodesAsIconvDoes) {
    const Charset& set = *GetParam();
    // Naming the byte order keeps iconv from writing a byte order mark ahead of the character,
    // which would spoil the size check.
    const iconv_t cd = iconv_open("UTF-32LE", Upper(set.name).c_str());
    // Must stop the test here, because the loop would otherwise use an invalid descriptor.
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << "iconv does not know " << set.name;
    for (int b = 0; b < 256; ++b) {
        const std::optional<char32_t> expected = IconvDecode(cd, static_cast<unsigned char>(b));
        // A byte iconv refuses must map to kUndefinedByteBase plus the byte. In windows-1252 byte
        // 0x81 is such a case and becomes U+F781, so it can still be told apart and written back.
        EXPECT_EQ(set.table[b], expected.value_or(kUndefinedByteBase + b)) << set.name << " byte " << b;
    }
    iconv_close(cd);
}

TEST_P(EverySet, AllBytesSurviveDecodeAndEncode) {
    const Charset& set = *GetParam();
    std::string bytes;
    for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
    // Zero is added last, giving 256 bytes in all; code that stopped at a terminator would lose it
    // and fail the comparison.
    bytes += '\0';
    const EncodedText back = EncodeText(set, DecodeText(set, bytes));
    // bytes is empty when a character could not be stored, so it must be checked before it is
    // dereferenced below.
    ASSERT_TRUE(back.bytes.has_value()) << set.name << " refuses U+" << std::hex << static_cast<unsigned>(back.unstorable);
    EXPECT_EQ(*back.bytes, bytes);
}

TEST_P(EverySet, FoundByItsOwnNameInAnyCase) {
    const Charset& set = *GetParam();
    // Compares addresses: the lookup must return the very entry from the list, not an equal copy.
    EXPECT_EQ(FindCharset(set.name), &set);
    EXPECT_EQ(FindCharset(Upper(set.name)), &set);
    EXPECT_FALSE(CharsetLabel(set).empty());
    // The label has to appear word for word inside the longer title.
    EXPECT_NE(set.title.find(CharsetLabel(set)), std::string_view::npos);
}

INSTANTIATE_TEST_SUITE_P(Sets, EverySet, ::testing::ValuesIn(AllCharsets()), [](const auto& info) {
    std::string name(info.param->name);
    // Test names may hold only letters, digits and underscores, so "koi8-r" becomes "koi8_r".
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
});

TEST(AllCharsets, HoldsEachSetOnceGroupedInMenuOrder) {
    const auto& all = AllCharsets();
    EXPECT_EQ(all.size(), 26u);  // 9 Windows, 15 ISO-8859 (no -12), 2 KOI8
    for (std::size_t i = 1; i < all.size(); ++i) {
        // Equal neighbours are allowed, so sets of one script stand together and the scripts never
        // step back.
        EXPECT_LE(static_cast<int>(all[i - 1]->script), static_cast<int>(all[i]->script)) << all[i]->name;
        // Each name is compared with all those before it, which covers every pair once.
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(all[i]->name, all[j]->name);
    }
    EXPECT_EQ(DefaultCharset().name, "windows-1252");
}

struct AliasCase {
    const char* spelling;
    const char* name;  // nullptr: unknown
};

class Aliases : public ::testing::TestWithParam<AliasCase> {};

TEST_P(Aliases, NameTheSet) {
    const Charset* set = FindCharset(GetParam().spelling);
    // Spellings without a name must find nothing. Among them are near misses such as a trailing
    // space, a number cut short and a prefix alone.
    if (!GetParam().name) {
        EXPECT_EQ(set, nullptr);
        return;
    }
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->name, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    UsualSpellings, Aliases,
    ::testing::Values(AliasCase{"windows-1251", "windows-1251"}, AliasCase{"Windows-1251", "windows-1251"},
                      AliasCase{"CP1251", "windows-1251"}, AliasCase{"cp-1250", "windows-1250"},
                      AliasCase{"win1253", "windows-1253"}, AliasCase{"windows1258", "windows-1258"},
                      AliasCase{"ISO-8859-5", "iso-8859-5"}, AliasCase{"iso8859-5", "iso-8859-5"},
                      AliasCase{"iso_8859-5", "iso-8859-5"}, AliasCase{"ISO8859_15", "iso-8859-15"},
                      AliasCase{"iso88597", "iso-8859-7"}, AliasCase{"latin1", "iso-8859-1"},
                      AliasCase{"Latin-1", "iso-8859-1"}, AliasCase{"latin2", "iso-8859-2"},
                      AliasCase{"latin5", "iso-8859-9"}, AliasCase{"latin6", "iso-8859-10"},
                      AliasCase{"latin7", "iso-8859-13"}, AliasCase{"latin9", "iso-8859-15"},
                      AliasCase{"LATIN10", "iso-8859-16"}, AliasCase{"koi8-r", "koi8-r"},
                      AliasCase{"KOI8R", "koi8-r"}, AliasCase{"koi8_u", "koi8-u"}, AliasCase{"koi8u", "koi8-u"},
                      AliasCase{"iso-8859-12", nullptr}, AliasCase{"windows-1259", nullptr},
                      AliasCase{"cp125", nullptr}, AliasCase{"latin11", nullptr}, AliasCase{"utf-8", nullptr},
                      AliasCase{"", nullptr}, AliasCase{"windows-1251 ", nullptr}, AliasCase{"iso-8859-", nullptr}),
    [](const auto& info) {
        std::string label;
        for (const char* p = info.param.spelling; *p; ++p)
            label += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        // The index keeps names distinct even where two spellings turn into the same label, and
        // gives the empty spelling a name too. The first case becomes "n0_windows_1251".
        return "n" + std::to_string(info.index) + "_" + label;
    });

// bytes and unstorable are two sides of one result: success has bytes and 0, failure has no bytes
// and the character that stopped it. Success with empty text still has bytes, an empty string.
struct EncodeCase {
    const char* label;
    const char* set;
    std::string utf8;
    std::optional<std::string> bytes;
    char32_t unstorable;
};

class Encode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Encode, StoresOrNamesTheFirstCharacterItCannot) {
    const EncodeCase& c = GetParam();
    // The set name is dereferenced unchecked, so each case must use a name FindCharset() knows.
    const EncodedText out = EncodeText(*FindCharset(c.set), c.utf8);
    EXPECT_EQ(out.bytes, c.bytes);
    EXPECT_EQ(out.unstorable, c.unstorable);
}

// The a before the euro sign could be stored, yet the result holds no bytes at all, so partial
// output is never handed back. U+F781 returns to byte 0x81, but U+F780 is refused because
// windows-1252 defines 0x80 as the euro sign. Malformed UTF-8 is reported as kReplacementChar.
INSTANTIATE_TEST_SUITE_P(
    Cases, Encode,
    ::testing::Values(
        EncodeCase{"Cyrillic", "windows-1251", "\xD0\x97\xD0\xB2\xD0\xB5\xD0\xB7\xD0\xB4\xD0\xB0",
                   std::string("\xC7\xE2\xE5\xE7\xE4\xE0"), 0},
        EncodeCase{"Koi8", "koi8-r", "\xD0\x97\xD0\xB2", std::string("\xFA\xD7"), 0},
        EncodeCase{"EuroIn1252", "windows-1252", "\xE2\x82\xAC", std::string("\x80"), 0},
        EncodeCase{"EuroNotInLatin1", "iso-8859-1", "a\xE2\x82\xAC", std::nullopt, 0x20AC},
        EncodeCase{"UmlautNotInCyrillic", "windows-1251", "\xD0\x97\xC3\xA4", std::nullopt, 0xE4},
        EncodeCase{"UndefinedByteBack", "windows-1252", "\xEF\x9E\x81", std::string("\x81"), 0},
        EncodeCase{"PrivateMarkOfADefinedByte", "windows-1252", "\xEF\x9E\x80", std::nullopt, 0xF780},
        EncodeCase{"Empty", "windows-1251", "", std::string(), 0},
        EncodeCase{"LoneContinuationByte", "windows-1252", "a\x80", std::nullopt, kReplacementChar},
        EncodeCase{"TruncatedSequence", "windows-1251", "\xD0", std::nullopt, kReplacementChar},
        EncodeCase{"Overlong", "windows-1252", "\xC0\xAF", std::nullopt, kReplacementChar},
        EncodeCase{"Surrogate", "windows-1252", "\xED\xA0\x80", std::nullopt, kReplacementChar}),
    [](const auto& info) { return std::string(info.param.label); });

// A printable character is quoted beside its code point, while a control character or the mark of
// an undefined byte appears as the code point alone. kReplacementChar gets a message of its own,
// as it stands for broken input.
TEST(Messages, NameTheCharacterAndTheSet) {
    const Charset& cyrillic = *FindCharset("windows-1251");
    EXPECT_EQ(UnstorableText(cyrillic, 0xE4), "\"\xC3\xA4\" (U+00E4) cannot be stored in Windows-1251");
    EXPECT_EQ(UnstorableText(cyrillic, kReplacementChar), "the text is not valid UTF-8");
    EXPECT_EQ(CharacterText(0x1B), "(U+001B)");
    EXPECT_EQ(CharacterText(kUndefinedByteBase + 0x98), "(U+F798)");
}

}  // namespace
