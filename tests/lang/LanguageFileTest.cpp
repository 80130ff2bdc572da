// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/lang/LanguageFile.h"
#include "core/lang/TextDecoding.h"

using namespace korvel;

namespace {

// Checks how language file bytes become a slot table, and how text bytes are decoded and encoded.
// Tables of named cases feed the two parameterised suites: one parses a whole file and compares
// slots, the other decodes a byte string and compares code points. Separate tests cover the longer
// slots, the number field, indexes outside the table and random input. Small helpers build
// repeated text and runs of STRING lines, so that limits can be reached from the constants instead
// of from long literals.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Each line carries number 000 but its own text, T0, T1 and so on, so a slot's text tells which
// line filled it.
std::string ManyStringLines(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "STRING 000 T" + std::to_string(i) + "\n";
    return out;
}

struct ParseCase {
    // Also becomes the test name suffix, so it must be unique in its suite and hold only letters,
    // digits and underscores.
    const char* name;
    std::string file;
    std::vector<std::pair<int, std::string>> slots;  // the first filled slots, in order
    // The count for the whole table, which may exceed the number of entries in slots:
    // OneLineMoreThanTheSlots lists just the first and last slot.
    int filled;
};

// Lets GoogleTest print a failing case by name instead of dumping its bytes.
std::ostream& operator<<(std::ostream& os, const ParseCase& c) { return os << c.name; }

class ParseLanguageFileTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseLanguageFileTest, FillsSlotsInLineOrder) {
    const ParseCase& c = GetParam();
    const LanguageTable table = ParseLanguageFile(c.file);
    EXPECT_EQ(table.filledCount(), c.filled);
    for (const auto& [slot, text] : c.slots) {
        // Must be an ASSERT, since the next line dereferences the pointer.
        ASSERT_NE(table.text(slot), nullptr) << "slot " << slot;
        EXPECT_EQ(*table.text(slot), text) << "slot " << slot;
    }
    // Slots fill without gaps, so the index equal to the count is the first empty one. When the
    // table is full that index lies just past its end and must give null too.
    EXPECT_EQ(table.text(c.filled), nullptr);
}

// 30 characters but 60 bytes, so a limit that counted bytes would cut after 15 of them and fail
// the two CountsCharacters cases.
const std::string kThirtyE = Repeat("\xC3\xA9", 30);  // "é" x 30 in UTF-8

// Text starts at zero-based column 11 whatever the number's width: in "STRING 5 Hilfe" the H sits
// at column 9, so the slot gets "lfe" plus the appended blank. In OverLongLineCut "; " and 97 x's
// make exactly 99 characters, so the STRING that follows on the same line is dropped and "Datei"
// lands in slot 0. NulEndsText passes its length, 30, because a plain literal would stop at the
// NUL.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseLanguageFileTest,
    testing::Values(
        ParseCase{"ThreeLineExample",
                  "STRING 000 Datei\n; a comment\nSTRING 001 Satellit\n",
                  {{0, "Datei "}, {1, "Satellit "}},
                  2},
        ParseCase{"NumberChoosesNothing", "STRING 050 Hilfe\n", {{0, "Hilfe "}}, 1},
        ParseCase{"InnerBlanksKept", "STRING 026 Serielle Verbindung\n", {{0, "Serielle Verbindung "}}, 1},
        ParseCase{"EndsAfterNumberField", "STRING 001\nSTRING 002 \n", {{0, " "}, {1, " "}}, 2},
        ParseCase{"TabEndsText", "STRING 000 Datei\tNeu\n", {{0, "Datei "}}, 1},
        ParseCase{"CrLfLines", "STRING 000 Datei\r\nSTRING 001 Satellit\r\n", {{0, "Datei "}, {1, "Satellit "}}, 2},
        ParseCase{"NulEndsText", std::string("STRING 000 Da\0tei\nSTRING 001 X", 30), {{0, "Da "}, {1, "X "}}, 2},
        ParseCase{"ControlLimitIs0x10",
                  "STRING 000 A\x10"
                  "B\nSTRING 001 A\x11"
                  "B\n",
                  {{0, "A "},
                   {1,
                    "A\x11"
                    "B "}},
                  2},
        // Control characters become ends of text, not ends of line: the text still starts at column 11.
        ParseCase{"TabsBetweenFields", "STRING\t000\tDatei\n", {{0, "Datei "}}, 1},
        ParseCase{"NarrowNumberShiftsText", "STRING 5 Hilfe\n", {{0, "lfe "}}, 1},
        ParseCase{"OtherWordsFillNothing", "STRINGS 000 A\nstring 001 B\nSTRING\n", {{0, " "}}, 1},
        ParseCase{"LastLineWithoutBreak", "STRING 000 Datei", {{0, "Datei "}}, 1},
        // The rest of a line past 99 characters is dropped, never read as a line of its own.
        ParseCase{
            "OverLongLineCut", "; " + Repeat("x", 97) + "STRING 001 Rest\nSTRING 002 Datei\n", {{0, "Datei "}}, 1},
        ParseCase{"OverLongTextCut", "STRING 000 " + Repeat("A", 40) + "\n", {{0, Repeat("A", 30) + " "}}, 1},
        ParseCase{"OneLineMoreThanTheSlots",
                  ManyStringLines(kLanguageSlotCount + 1),
                  {{0, "T0 "}, {kLanguageSlotCount - 1, "T" + std::to_string(kLanguageSlotCount - 1) + " "}},
                  kLanguageSlotCount},
        ParseCase{"Utf8Accents",
                  "STRING 000 \xC3\x96"
                  "ffnen \xE2\x82\xAC\n",
                  {{0,
                    "\xC3\x96"
                    "ffnen \xE2\x82\xAC "}},
                  1},
        ParseCase{"Utf8CountsCharacters", "STRING 000 " + kThirtyE + "x\n", {{0, kThirtyE + " "}}, 1},
        ParseCase{"Utf8ByteOrderMark", "\xEF\xBB\xBFSTRING 000 Datei\n", {{0, "Datei "}}, 1},
        ParseCase{"Windows1252Accents",
                  "STRING 000 \xD6"
                  "ffnen \x80\n",
                  {{0,
                    "\xC3\x96"
                    "ffnen \xE2\x82\xAC "}},
                  1},
        ParseCase{"Windows1252CountsCharacters", "STRING 000 " + Repeat("\xE9", 31) + "\n", {{0, kThirtyE + " "}}, 1},
        ParseCase{"EmptyFile", "", {}, 0}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// The original's slots keep 30 characters; the slots after them keep the rest of the line.
TEST(ParseLanguageFile, SlotsAfterTheOriginalsKeepTheWholeLine) {
    // Five characters over the longer limit, so both slots under test have to cut.
    const std::string text(kLanguageLongTextChars + 5, 'x');
    // The generated lines fill every slot before the last short one. The next two lines then land
    // on either side of the boundary by their position; the 112 and 113 in them choose nothing.
    const LanguageTable table = ParseLanguageFile(ManyStringLines(kLanguageOriginalSlots - 1) + "STRING 112 " + text +
                                                  "\nSTRING 113 " + text + "\n");
    ASSERT_NE(table.text(kLanguageOriginalSlots - 1), nullptr);
    ASSERT_NE(table.text(kLanguageOriginalSlots), nullptr);
    EXPECT_EQ(*table.text(kLanguageOriginalSlots - 1), std::string(kLanguageTextChars, 'x') + " ");
    EXPECT_EQ(*table.text(kLanguageOriginalSlots), std::string(kLanguageLongTextChars, 'x') + " ");
}

TEST(ParseLanguageFile, KeepsTheNumberField) {
    const LanguageTable table = ParseLanguageFile("STRING 050 Hilfe\nSTRING 7 X\nSTRING abc Y\n");
    EXPECT_EQ(table.number(0), 50);
    EXPECT_EQ(table.number(1), 7);
    // A field without digits reads as 0, the same value an out-of-range slot gives, so 0 alone
    // doesn't show that a line was numbered.
    EXPECT_EQ(table.number(2), 0);
}

TEST(ParseLanguageFile, OutOfRangeSlotsAreUnset) {
    const LanguageTable table = ParseLanguageFile(ManyStringLines(250));
    EXPECT_EQ(table.text(-1), nullptr);
    EXPECT_EQ(table.text(kLanguageSlotCount), nullptr);
    EXPECT_EQ(table.number(kLanguageSlotCount), 0);
}

// Whatever the bytes, every filled slot holds valid UTF-8 of at most 30
// characters and its blank, and nothing lies outside the table.
TEST(ParseLanguageFile, RandomBytesStayInsideTheTable) {
    // The fixed seed, with plain remainders instead of library distributions, gives the same files
    // on each run, so a failure can be repeated.
    std::mt19937 rng(20261215);
    // Purely random bytes would hardly ever spell "STRING ", so few slots would fill. The pieces
    // supply line starts, breaks, a byte order mark, a NUL, whole characters and stray lead bytes.
    const std::vector<std::string> pieces = {"STRING ", "STRING 001 ", "\n", "\r\n", "\t", " ", "\xC3\xA9", "\xE9",
                                             "\xEF\xBB\xBF", std::string(1, '\0'), "\xF0\x9F\x98\x80", "\xC3"};
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        // From 0 to 399 parts, so an empty file can occur as well.
        const int parts = static_cast<int>(rng() % 400);
        for (int i = 0; i < parts; ++i) {
            if (rng() % 2 == 0) {
                bytes += pieces[rng() % pieces.size()];
            } else {
                bytes += static_cast<char>(rng() % 256);
            }
        }
        const LanguageTable table = ParseLanguageFile(bytes);
        ASSERT_LE(table.filledCount(), kLanguageSlotCount);
        int filled = 0;
        for (int slot = 0; slot < kLanguageSlotCount; ++slot) {
            const std::string* text = table.text(slot);
            if (!text) continue;
            ++filled;
            // Has to come before decoding: DecodeUserText reads invalid UTF-8 as Windows-1252, so
            // it would hide a broken sequence instead of failing.
            ASSERT_TRUE(IsValidUtf8(*text));
            const std::u32string chars = DecodeUserText(*text);
            ASSERT_GE(chars.size(), 1u);
            // The limit depends on the slot, and the extra one is for the appended blank.
            ASSERT_LE(chars.size(), static_cast<std::size_t>(LanguageTextLimit(slot)) + 1);
            ASSERT_EQ(chars.back(), U' ');
            for (const char32_t c : chars) ASSERT_GT(c, kLanguageLastControl);
        }
        // Counting the non-null slots separately ties filledCount() to what text() really returns.
        ASSERT_EQ(filled, table.filledCount());
    }
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    // One element per code point, so a four-byte UTF-8 sequence is a single character here.
    std::u32string text;
};

std::ostream& operator<<(std::ostream& os, const DecodeCase& c) { return os << c.name; }

class DecodeUserTextTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUserTextTest, Decodes) { EXPECT_EQ(DecodeUserText(GetParam().bytes), GetParam().text); }

// The choice of encoding covers the whole text. In MixedIsWindows1252 the bytes C3 A9 alone would
// be one accented letter, but the lone E9 after them turns all three bytes into separate
// characters. Bytes that Windows-1252 leaves unassigned, such as 81, keep their own value as the
// code point.
INSTANTIATE_TEST_SUITE_P(
    Encodings, DecodeUserTextTest,
    testing::Values(DecodeCase{"Ascii", "abc", U"abc"},
                    DecodeCase{"Utf8FourBytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
                    DecodeCase{"Utf8Bom", "\xEF\xBB\xBF" "a", U"a"},
                    // One stray byte makes the whole text Windows-1252.
                    DecodeCase{"MixedIsWindows1252", "\xC3\xA9\xE9", U"\u00C3\u00A9\u00E9"},
                    DecodeCase{"OverlongIsNotUtf8", "\xC0\xAF", U"\u00C0\u00AF"},
                    DecodeCase{"SurrogateIsNotUtf8", "\xED\xA0\x80", U"\u00ED\u00A0\u20AC"},
                    DecodeCase{"TruncatedIsNotUtf8", "a\xE2\x82", U"a\u00E2\u201A"},
                    DecodeCase{"Cp1252Unassigned", "\x81\x8D\x9F", U"\u0081\u008D\u0178"}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// The four characters take one, two, three and four bytes.
TEST(EncodeUtf8, RoundTripsEveryLength) {
    const std::u32string text = U"a\u00E9\u20AC\U0001F600";
    EXPECT_EQ(DecodeUserText(EncodeUtf8(text)), text);
    // The round trip alone would miss an error that both directions share, so the exact ten bytes
    // are compared too.
    EXPECT_EQ(EncodeUtf8(text), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

}  // namespace
