// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <tuple>

#include "ModelBuilder.h"
#include "core/Invariants.h"
#include "core/reorder/ChannelMove.h"

using namespace korvel;
using namespace korvel::test;

namespace {

// Runs three list operations of the core, moving channels to a number, jumping to a number and
// searching names, against small in-memory databases. Each parameterised suite pairs a case struct
// with one test body: the body builds a new model, calls the operation once and compares the
// returned Outcome, and for moves the database too, with the case. Rows count from 0 while the
// channel numbers passed in count from 1, so number 3 means row 2. A negative row in a case
// selects the branch that expects no selection.
struct MoveCase {
    // Becomes part of the gtest name, so it must be unique within the suite and hold only letters,
    // digits and underscores.
    const char* label;
    std::vector<int> selected;
    int number;
    const char* order;  // TV order afterwards
    int selectedRow;    // -1: the move was refused and nothing changed
};

class MoveChannelsTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveChannelsTest, OrderSelectionAndFavouritesFollow) {
    const MoveCase& c = GetParam();
    ModelBuilder b = AbcdeModel();
    const auto favs = AllFavNames(*b.db);
    // The encoded image covers what would be saved, so comparing it later shows that a refused
    // move left no trace, not just the same order.
    const auto before = EncodedImage(*b.db);

    const Outcome out = MoveChannels(*b.db, kListTv, c.selected, c.number);

    EXPECT_EQ(Order(*b.db, kListTv), c.order);
    EXPECT_EQ(Order(*b.db, kListRadio), "RST");
    // Favourite entries hold a list and a row, not a name. The names can stay the same only if the
    // entries of shifted channels were rewritten to the new rows.
    EXPECT_EQ(AllFavNames(*b.db), favs);
    if (c.selectedRow < 0) {
        EXPECT_EQ(EncodedImage(*b.db), before);
        EXPECT_FALSE(out.channelSelection.has_value());
        EXPECT_FALSE(out.channelListChanged);
    } else {
        EXPECT_EQ(out.channelSelection, std::vector<int>{c.selectedRow});
        EXPECT_EQ(out.channelScrollTo, c.selectedRow);
        // Expected for each accepted number, even when the order stays ABCDE, as in OntoItself or
        // with nothing selected.
        EXPECT_TRUE(out.channelListChanged);
    }
    EXPECT_EQ(FindInvariantViolation(*b.db), "");
}

// The results match moving channels one at a time to the target row: first those above it, top
// down, then those below it, bottom up. With {0, 4} and number 3 the target is row 2: A goes down,
// giving BCADE, then E goes up to the same row, giving BCEAD. With {0, 1} and number 4, A gives
// BCDAE and B then CDABE, so the last one lands on the number. In a list of five, numbers 0 and 6
// are refused.
INSTANTIATE_TEST_SUITE_P(
    Examples, MoveChannelsTest,
    ::testing::Values(MoveCase{"OneUpToFirst", {2}, 1, "CABDE", 0},
                      MoveCase{"TwoDownLastLandsOnNumber", {0, 1}, 4, "CDABE", 3},
                      MoveCase{"TwoFromTheEndToFirst", {3, 4}, 1, "DEABC", 0},
                      MoveCase{"SelectionGivenOutOfOrder", {4, 3}, 1, "DEABC", 0},
                      MoveCase{"ScatteredUpKeepTheirOrder", {1, 3}, 1, "BDACE", 0},
                      MoveCase{"ScatteredAroundTheTarget", {0, 4}, 3, "BCEAD", 2},
                      MoveCase{"ToTheLastNumber", {0}, 5, "BCDEA", 4},
                      MoveCase{"OntoItself", {2}, 3, "ABCDE", 2},
                      MoveCase{"NothingSelectedStillSelectsTheNumber", {}, 2, "ABCDE", 1},
                      MoveCase{"RowsPastTheEndIgnored", {1, 9}, 1, "BACDE", 0},
                      MoveCase{"OnePastTheLastIgnored", {0}, 6, "ABCDE", -1},
                      MoveCase{"ZeroIgnored", {0}, 0, "ABCDE", -1}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(MoveChannels, RadioListLeavesTvAndItsFavouritesAlone) {
    ModelBuilder b = AbcdeModel();
    const auto favs = AllFavNames(*b.db);
    std::ignore = MoveChannels(*b.db, kListRadio, std::vector<int>{2}, 1);
    EXPECT_EQ(Order(*b.db, kListRadio), "TRS");
    EXPECT_EQ(Order(*b.db, kListTv), "ABCDE");
    // T was the third radio channel and is now the first, so its entry must change from row 2 to
    // row 0. The raw entry is compared here, the names just below.
    EXPECT_EQ(b.db->m_FavEntry[0][2], MakeFavEntry(kListRadio, 0));
    EXPECT_EQ(AllFavNames(*b.db), favs);
    EXPECT_EQ(FindInvariantViolation(*b.db), "");
}

struct GoToCase {
    const char* label;
    int channels;
    int number;
    int selectedRow;  // -1: nothing happens
};

class GoToLineTest : public ::testing::TestWithParam<GoToCase> {};

TEST_P(GoToLineTest, SelectsOnlyExistingNumbers) {
    const GoToCase& c = GetParam();
    ModelBuilder b;
    // One channel is added per character of the string, so its length sets the list size, and 0
    // gives an empty list.
    b.AddChannels(kListTv, std::string(static_cast<std::size_t>(c.channels), 'X'), b.AddTuning(10714, 22000, true));
    const Outcome out = GoToLine(*b.db, kListTv, c.number);
    if (c.selectedRow < 0) {
        EXPECT_FALSE(out.channelSelection.has_value());
        EXPECT_FALSE(out.channelScrollTo.has_value());
    } else {
        EXPECT_EQ(out.channelSelection, std::vector<int>{c.selectedRow});
        EXPECT_EQ(out.channelScrollTo, c.selectedRow);
    }
    EXPECT_TRUE(out.messages.empty());
    // Going to a line only moves the selection. A number outside the list is ignored without a
    // message.
    EXPECT_FALSE(out.channelListChanged);
}

// Number n selects row n - 1 while n lies between 1 and the channel count: with five channels, 5
// gives row 4 and 6 gives nothing.
INSTANTIATE_TEST_SUITE_P(Bounds, GoToLineTest,
                         ::testing::Values(GoToCase{"FirstOfEmptyList", 0, 1, -1}, GoToCase{"First", 5, 1, 0},
                                           GoToCase{"Last", 5, 5, 4}, GoToCase{"AfterTheLast", 5, 6, -1},
                                           GoToCase{"Zero", 5, 0, -1}, GoToCase{"Negative", 5, -3, -1}),
                         [](const auto& info) { return std::string(info.param.label); });

// Rows: 0 "AB1", 1 "xaby", 2 "Cnn", 3 "zAb", 4 "no", 5 16 bytes without a NUL,
// 6 "X" with "AB" behind its NUL, 7 a Latin-1 a-umlaut followed by "b".
ModelBuilder FindModel() {
    ModelBuilder b;
    const int tp = b.AddTuning(12000, 27500, false);
    for (const char* n : {"AB1", "xaby", "Cnn", "zAb", "no", "", "", ""}) b.AddChannel(kListTv, n, tp);
    // The TV channels are added first, so service index and TV row agree here and names[5] is row
    // 5. Adding the radio channel earlier would break that.
    auto& names = b.db->m_Service;
    const char full[] = "ABCDEFGHIJKLMNOP";
    // Copies 16 characters and leaves out the literal's closing NUL, so the name fills its field
    // with no terminator.
    std::copy(full, full + kNameSize, names[5].name.begin());
    names[6].name = Name{'X', 0, 'A', 'B'};
    names[7].name = Name{0xE4, 'b'};
    b.AddChannel(kListRadio, "radio ab", tp);
    return b;
}

enum class Direction { Next, Prev };

struct FindCase {
    const char* label;
    Direction direction;
    // Rows in no particular order; the search starts from the lowest one.
    std::vector<int> selected;
    const char* text;
    int foundRow;  // -1: "Not Found"; -2: nothing at all
};

class FindTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindTest, StepsFromTheSelectionWithoutWrapping) {
    const FindCase& c = GetParam();
    ModelBuilder b = FindModel();
    const Outcome out = c.direction == Direction::Next ? FindNext(*b.db, kListTv, c.selected, c.text, DefaultCharset())
                                                       : FindPrev(*b.db, kListTv, c.selected, c.text, DefaultCharset());
    if (c.foundRow >= 0) {
        EXPECT_EQ(out.channelSelection, std::vector<int>{c.foundRow});
        EXPECT_EQ(out.channelScrollTo, c.foundRow);
        EXPECT_TRUE(out.messages.empty());
    } else {
        EXPECT_FALSE(out.channelSelection.has_value());
        // A failed search reports one message, while an empty text must report none at all; the
        // two negative codes keep these apart.
        const std::vector<Message> expected =
            c.foundRow == -1 ? std::vector<Message>{{"Not Found", "Quendro"}} : std::vector<Message>{};
        EXPECT_EQ(out.messages, expected);
    }
}

// Next starts below the lowest selected row: {1, 0} starts at row 1 and finds "xaby" there,
// whereas starting from the first listed row would give row 3. Only ASCII letters ignore case, so
// an upper-case A-umlaut misses row 7 while the exact lower-case one with "B" finds it. The
// literals are split before "B" and "b" because a hex escape would otherwise swallow those letters
// as further digits.
INSTANTIATE_TEST_SUITE_P(
    BothDirections, FindTest,
    ::testing::Values(FindCase{"NextFromNothingSelected", Direction::Next, {}, "ab", 0},
                      FindCase{"LowerCaseFindsInsideAName", Direction::Next, {0}, "ab", 1},
                      FindCase{"StartsAfterTheFirstSelectedRow", Direction::Next, {1, 0}, "ab", 1},
                      FindCase{"NeverLooksAtRowsUpToTheSelection", Direction::Next, {3}, "ab", 5},
                      FindCase{"WholeSixteenByteName", Direction::Next, {}, "mnop", 5},
                      FindCase{"NothingBehindTheNul", Direction::Next, {5}, "AB", -1},
                      FindCase{"NoWrapAround", Direction::Next, {6}, "AB1", -1},
                      FindCase{"NonAsciiComparedAsItIs", Direction::Next, {}, "\xC3\x84" "B", -1},
                      FindCase{"NonAsciiExactBytes", Direction::Next, {}, "\xC3\xA4" "B", 7},
                      FindCase{"TextNoNameCanHold", Direction::Next, {}, "\xD0\x96", -1},
                      FindCase{"TextNotUtf8", Direction::Next, {}, "\xE4" "b", -1},
                      FindCase{"OtherListNotSearched", Direction::Next, {}, "radio", -1},
                      FindCase{"PatternLongerThanAnyName", Direction::Next, {}, "ABCDEFGHIJKLMNOPQ", -1},
                      FindCase{"EmptyTextDoesNothing", Direction::Next, {}, "", -2},
                      FindCase{"PrevFromTheSelection", Direction::Prev, {4}, "ab", 3},
                      FindCase{"PrevStepsOnToEarlierMatches", Direction::Prev, {3}, "AB", 1},
                      FindCase{"PrevFromRowZero", Direction::Prev, {0}, "ab", -1},
                      FindCase{"PrevWithNothingSelected", Direction::Prev, {}, "ab", -1},
                      FindCase{"PrevEmptyTextDoesNothing", Direction::Prev, {4}, "", -2}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(FindNext, RepeatedPressesVisitEveryMatchOnce) {
    ModelBuilder b = FindModel();
    std::vector<int> selection;
    std::vector<int> visited;
    // Ends only because the search does not wrap: after row 5 neither row 6 nor row 7 matches, so
    // no selection comes back. A search that wrapped would loop here for good.
    for (;;) {
        const Outcome out = FindNext(*b.db, kListTv, selection, "Ab", DefaultCharset());
        if (!out.channelSelection) break;
        selection = *out.channelSelection;
        visited.push_back(selection.front());
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 3, 5}));
}

struct FindInSetCase {
    const char* set;
    const char* text;  // UTF-8
    int foundRow;      // -1: "Not Found"
};

class FindInSetTest : public ::testing::TestWithParam<FindInSetCase> {};

// The names are Windows-1251 bytes of "Первый канал" and "НТВ".
TEST_P(FindInSetTest, SearchesTheTextAsTheSetStoresIt) {
    ModelBuilder b;
    const int tp = b.AddTuning(12000, 27500, false);
    for (const char* n : {"\xCF\xE5\xF0\xE2\xFB\xE9 \xEA\xE0\xED\xE0\xEB", "\xCD\xD2\xC2"}) b.AddChannel(kListTv, n, tp);
    const FindInSetCase& c = GetParam();
    // The pointer is dereferenced unchecked, so each case must name a set that FindCharset knows.
    const Outcome out = FindNext(*b.db, kListTv, {}, c.text, *FindCharset(c.set));
    if (c.foundRow >= 0)
        EXPECT_EQ(out.channelSelection, std::vector<int>{c.foundRow});
    else
        EXPECT_EQ(out.messages, (std::vector<Message>{{"Not Found", "Quendro"}}));
}

// The search text is turned into bytes of the set before comparing. In windows-1251 the second
// text becomes CD D2 C2, which is row 1; koi8-r gives other bytes and misses. In windows-1252 the
// fourth text becomes CD D2, the start of the same name. There is no label here, as gtest does not
// accept the hyphens of the set names in a test name.
INSTANTIATE_TEST_SUITE_P(
    Sets, FindInSetTest,
    ::testing::Values(FindInSetCase{"windows-1251", "\xD0\xBA\xD0\xB0\xD0\xBD", 0},  // "кан"
                      FindInSetCase{"windows-1251", "\xD0\x9D\xD0\xA2\xD0\x92", 1},  // "НТВ"
                      FindInSetCase{"koi8-r", "\xD0\x9D\xD0\xA2\xD0\x92", -1},       // other bytes there
                      FindInSetCase{"windows-1252", "\xC3\x8D\xC3\x92", 1},           // "ÍÒ": the same bytes
                      FindInSetCase{"windows-1251", "\xC3\xA4", -1}));                   // "ä" is in no name

}  // namespace
