// SPDX-License-Identifier: GPL-3.0-or-later
// Sorting the channel list: every key with ties, folded names, numbers, empty
// names and selections; favourites keep naming their channels.
#include <gtest/gtest.h>

#include <algorithm>

#include "ToolsFixture.h"
#include "core/Invariants.h"
#include "core/tools/ChannelKeys.h"
#include "core/tools/ChannelSort.h"

using namespace korvel;
using namespace korvel::test;

namespace {

struct NameCase {
    std::string a;
    std::string b;
    int expected;  // sign of the comparison
};

class FoldedNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(FoldedNameTest, ComparesAsExpected) {
    Name a{};
    Name b{};
    SetName(a, GetParam().a);
    SetName(b, GetParam().b);
    EXPECT_EQ(CompareFoldedNames(FoldName(a), FoldName(b)), GetParam().expected);
    EXPECT_EQ(CompareFoldedNames(FoldName(b), FoldName(a)), -GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, FoldedNameTest,
                         ::testing::Values(NameCase{"Kanal 2", "Kanal 10", -1}, NameCase{"Kanal 07", "kanal 7", 0},
                                           NameCase{"RTL9", "RTL 9", 1}, NameCase{"\xC4rger", "arger", 0},
                                           NameCase{"\xE9t\xE9", "ETE", 0}, NameCase{"Stra\xDF" "e", "STRASSE", 0},
                                           NameCase{"\xD6l", "Pa", -1}, NameCase{"ZDF", "zdf neo", -1},
                                           NameCase{"9", "10", -1}, NameCase{"", "A", -1},
                                           NameCase{"100000000000009", "99999999999999", 1}));

struct SortCase {
    const char* label;
    std::vector<Ch> channels;
    ChannelSortKey key;
    std::vector<int> selected;
    std::string expected;
    std::vector<int> expectedSelection;
};

class SortTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortTest, OrdersAndKeepsFavourites) {
    const SortCase& c = GetParam();
    ModelBuilder b = TwoSatModel();
    AddChs(b, kListTv, c.channels);
    AddChs(b, kListRadio, {{"R2", 2, 0}, {"R1", 1, 0}});
    AddSomeFavs(b);
    b.AddFav(1, kListRadio, 1);
    const auto favsBefore = AllFavNames(*b.db);
    const std::string before = Names(*b.db, kListTv);
    const std::string radio = Names(*b.db, kListRadio);

    const Outcome out = SortChannels(*b.db, kListTv, c.selected, c.key);

    EXPECT_EQ(Names(*b.db, kListTv), c.expected);
    EXPECT_EQ(Names(*b.db, kListRadio), radio);
    EXPECT_EQ(AllFavNames(*b.db), favsBefore);
    const bool allTuned = std::all_of(c.channels.begin(), c.channels.end(), [](const Ch& ch) { return ch.tuning >= 0; });
    if (allTuned) {
        EXPECT_EQ(FindInvariantViolation(*b.db), "");
    }
    const bool changed = before != c.expected;
    EXPECT_EQ(out.changed, changed);
    EXPECT_EQ(out.channelListChanged, changed);
    if (changed) {
        EXPECT_EQ(out.channelSelection, c.expectedSelection);
    }
}

const std::vector<Ch> kMixed = {{"b", 3, 0}, {"A", 1, 1}, {"", 9, 0}, {"Kanal 10", 2, 2},
                                {"a", 1, 0}, {"Kanal 2", 7, 1}, {"\xC4pfel", 4, 0}};

INSTANTIATE_TEST_SUITE_P(
    Keys, SortTest,
    ::testing::Values(
        // Case and accents fold; "A" and "a" tie and keep their order; the empty name goes last.
        SortCase{"Name", kMixed, ChannelSortKey::Name, {}, "A,a,\xC4pfel,b,Kanal 2,Kanal 10,", {}},
        // A single selected row sorts the whole list and follows its channel ("b" to row 3).
        SortCase{"NameFollowsSelection", kMixed, ChannelSortKey::Name, {0}, "A,a,\xC4pfel,b,Kanal 2,Kanal 10,", {3}},
        // Astra (row 0 of the satellites) before Hotbird, then frequency, then name.
        SortCase{"SatelliteFrequency",
                 {{"x", 1, 2}, {"z", 2, 1}, {"y", 3, 3}, {"b", 4, 1}, {"w", 5, 0}, {"none", 6, -1}},
                 ChannelSortKey::SatelliteFrequency, {}, "w,y,b,z,x,none", {}},
        // A name of spaces is unnamed and goes last; spaces around a name do not count.
        SortCase{"NameSpaces",
                 {{"  ", 1, 0}, {"c", 2, 0}, {" b", 3, 0}, {"", 4, 0}, {"a ", 5, 0}, {"b", 6, 0}, {" ", 7, 0}},
                 ChannelSortKey::Name, {}, "a , b,b,c,  ,, ", {}},
        SortCase{"ServiceIdTies",
                 {{"p", 30, 0}, {"q", 10, 0}, {"r", 30, 0}, {"s", 20, 0}, {"t", 10, 0}},
                 ChannelSortKey::ServiceId, {}, "q,t,s,p,r", {}},
        SortCase{"FreeToAirFirst",
                 {{"a", 1, 0, true}, {"b", 2, 0}, {"c", 3, 0, true}, {"d", 4, 0}, {"e", 5, 0}},
                 ChannelSortKey::FreeToAirFirst, {}, "b,d,e,a,c", {}},
        // Only rows 1, 3 and 4 are sorted among themselves, and stay selected.
        SortCase{"SelectionOnly",
                 {{"e", 1, 0}, {"d", 2, 0}, {"c", 3, 0}, {"b", 4, 0}, {"a", 5, 0}, {"0", 6, 0}},
                 ChannelSortKey::Name, {4, 1, 3}, "e,a,c,b,d,0", {1, 3, 4}},
        SortCase{"SelectionOnlyServiceId",
                 {{"e", 5, 0}, {"d", 4, 0}, {"c", 3, 0}, {"b", 2, 0}, {"a", 1, 0}},
                 ChannelSortKey::ServiceId, {0, 2}, "c,d,e,b,a", {0, 2}},
        SortCase{"AlreadySorted", {{"a", 1, 0}, {"b", 2, 0}}, ChannelSortKey::Name, {}, "a,b", {}},
        SortCase{"Empty", {}, ChannelSortKey::Name, {}, "", {}}),
    [](const auto& info) { return std::string(info.param.label); });

// On one satellite and frequency, vertical comes before horizontal, then the name.
TEST(SortChannelsTest, SatelliteFrequencyThenPolarisation) {
    ModelBuilder b = TwoSatModel();
    const int horizontal = b.AddTuning(11778, 27500, true, 5);
    const int otherRate = b.AddTuning(11778, 22000, false, 5);
    AddChs(b, kListTv, {{"a", 1, horizontal}, {"b", 2, 0}, {"c", 3, otherRate}, {"d", 4, 3}, {"e", 5, 2}});
    EXPECT_TRUE(SortChannels(*b.db, kListTv, {}, ChannelSortKey::SatelliteFrequency).changed);
    EXPECT_EQ(Names(*b.db, kListTv), "b,c,d,a,e");
    EXPECT_EQ(FindInvariantViolation(*b.db), "");
}

TEST(SortChannelsTest, RadioListAndBadListLeaveTheOtherAlone) {
    ModelBuilder b = TwoSatModel();
    AddChs(b, kListTv, {{"b", 1, 0}, {"a", 2, 0}});
    AddChs(b, kListRadio, {{"R2", 2, 0}, {"R1", 1, 0}});
    EXPECT_FALSE(SortChannels(*b.db, 7, {}, ChannelSortKey::Name).changed);
    EXPECT_TRUE(SortChannels(*b.db, kListRadio, {}, ChannelSortKey::Name).changed);
    EXPECT_EQ(Names(*b.db, kListRadio), "r0,r1,R1,r2,R2,r3");
    EXPECT_EQ(Names(*b.db, kListTv), "b,a");
}

}  // namespace
