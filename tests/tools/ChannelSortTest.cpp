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

// Text in the bytes of a set, for a name field.
std::string Bytes(const char* set, const std::string& utf8) {
    // The set has to be a name FindCharset knows, because its result is dereferenced here.
    const EncodedText e = EncodeText(*FindCharset(set), utf8);
    // A non-fatal check, as ASSERT_ macros need a function returning void. Text that the set
    // cannot hold is reported together with the set, and the test goes on with an empty name.
    EXPECT_TRUE(e.bytes.has_value()) << utf8 << " in " << set;
    return e.bytes.value_or("");
}

// The result is compared for equality, so expected has to be exactly -1, 0 or 1; 0 means that the
// two names tie.
struct NameCase {
    const char* set;
    std::string a;  // UTF-8
    std::string b;
    int expected;  // sign of the comparison
};

class FoldedNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(FoldedNameTest, ComparesAsExpected) {
    const NameCase& c = GetParam();
    const Charset& set = *FindCharset(c.set);
    Name a{};
    Name b{};
    SetName(a, Bytes(c.set, c.a));
    SetName(b, Bytes(c.set, c.b));
    // Comparing in both directions also checks that swapping the names flips the sign: "9" against
    // "10" gives -1, and "10" against "9" gives 1. A tie has to be 0 both ways.
    EXPECT_EQ(CompareFoldedNames(FoldName(set, a), FoldName(set, b)), c.expected);
    EXPECT_EQ(CompareFoldedNames(FoldName(set, b), FoldName(set, a)), -c.expected);
}

// Runs of digits count as numbers: "Kanal 2" comes before "Kanal 10", "07" ties with "7", and
// 100000000000009 beats 99999999999999, values too large for 32 bits. A space sorts before a
// digit, so "RTL9" follows "RTL 9". Letters fold by the rules of the set: under windows-1254 "I"
// pairs with "ı" and "İ" with "i", dotless first, while under windows-1252 "I" and "i" tie. The
// last case has a combining mark (U+0323) after "ê", which has to fold away too.
INSTANTIATE_TEST_SUITE_P(
    Names, FoldedNameTest,
    ::testing::Values(NameCase{"windows-1252", "Kanal 2", "Kanal 10", -1},
                      NameCase{"windows-1252", "Kanal 07", "kanal 7", 0}, NameCase{"windows-1252", "RTL9", "RTL 9", 1},
                      NameCase{"windows-1252", "Ärger", "arger", 0}, NameCase{"windows-1252", "été", "ETE", 0},
                      NameCase{"windows-1252", "Straße", "STRASSE", 0}, NameCase{"windows-1252", "Öl", "Pa", -1},
                      NameCase{"windows-1252", "ZDF", "zdf neo", -1}, NameCase{"windows-1252", "9", "10", -1},
                      NameCase{"windows-1252", "", "A", -1},
                      NameCase{"windows-1252", "100000000000009", "99999999999999", 1},
                      NameCase{"windows-1252", "Škoda", "SKODA", 0},
                      NameCase{"windows-1250", "Łódź", "LODZ", 0}, NameCase{"iso-8859-2", "Świat", "swiat", 0},
                      NameCase{"windows-1251", "ёлка", "ЕЛКА", 0}, NameCase{"windows-1251", "Звезда", "звезда", 0},
                      NameCase{"windows-1251", "Я", "а", 1}, NameCase{"windows-1251", "Ж", "Ё", 1},
                      NameCase{"windows-1251", "Zeta", "Альфа", -1}, NameCase{"koi8-r", "россия 24", "РОССИЯ 3", 1},
                      NameCase{"windows-1253", "Άλφα", "ΑΛΦΑ", 0}, NameCase{"windows-1253", "κόσμος", "ΚΟΣΜΟΣ", 0},
                      NameCase{"iso-8859-7", "Ωμέγα", "άλφα", 1},
                      NameCase{"windows-1254", "istanbul", "İSTANBUL", 0},
                      NameCase{"windows-1254", "ılık", "ILIK", 0}, NameCase{"windows-1254", "ISIK", "isik", -1},
                      NameCase{"windows-1254", "İz", "Iz", 1}, NameCase{"windows-1254", "İ", "J", -1},
                      NameCase{"windows-1252", "istanbul", "ISTANBUL", 0},
                      NameCase{"windows-1258", "Vi\xC3\xAA\xCC\xA3t", "VIET", 0}));

// Both lists hold the same names, and their orders have to differ, because the test expects the
// sort to report a change.
struct AlphabetCase {
    const char* set;
    std::vector<std::string> names;  // UTF-8, in list order
    std::vector<std::string> sorted;
};

class AlphabetSortTest : public ::testing::TestWithParam<AlphabetCase> {};

TEST_P(AlphabetSortTest, SortsByNameInTheSetsAlphabet) {
    const AlphabetCase& c = GetParam();
    ModelBuilder b = TwoSatModel();
    std::vector<Ch> chs;
    // Service ids run from 1 and the channels share tuning 0, so the order asked for can only come
    // from the names.
    for (std::size_t i = 0; i < c.names.size(); ++i) chs.push_back({Bytes(c.set, c.names[i]), static_cast<int>(i + 1), 0});
    AddChs(b, kListTv, chs);
    std::string expected;
    // The expected text is joined with commas like the result of Names, and in the bytes of the
    // set, because the model stores those and not UTF-8.
    for (const std::string& n : c.sorted) expected += (expected.empty() ? "" : ",") + Bytes(c.set, n);

    EXPECT_TRUE(SortChannels(*b.db, kListTv, {}, ChannelSortKey::Name, *FindCharset(c.set)).changed);
    EXPECT_EQ(Names(*b.db, kListTv), expected);
}

// The test name is the set without its first 8 characters, "windows-", plus the index, which tells
// the two windows-1251 cases apart: "1251_0" and "1251_1". GoogleTest takes only letters, digits
// and underscores here, so "iso-8859-7" would leave a dash that it refuses, and substr would throw
// for the shorter "koi8-r".
INSTANTIATE_TEST_SUITE_P(
    Sets, AlphabetSortTest,
    ::testing::Values(AlphabetCase{"windows-1251",
                                   {"Первый канал", "Россия 1", "НТВ", "Культура"},
                                   {"Культура", "НТВ", "Первый канал", "Россия 1"}},
                      AlphabetCase{"windows-1251",
                                   {"юмор", "Ёлки", "Дом", "ерунда", "Жара", "Россия 24", "Россия 3"},
                                   {"Дом", "Ёлки", "ерунда", "Жара", "Россия 3", "Россия 24", "юмор"}},
                      AlphabetCase{"windows-1253",
                                   {"Σκάι", "ΕΡΤ 10", "Άλφα", "ωμέγα", "Βουλή", "ερτ 3", "ς"},
                                   {"Άλφα", "Βουλή", "ερτ 3", "ΕΡΤ 10", "ς", "Σκάι", "ωμέγα"}},
                      AlphabetCase{"windows-1254",
                                   {"İz TV", "Jet", "Ilık", "ışık", "Habertürk", "iz"},
                                   {"Habertürk", "Ilık", "ışık", "iz", "İz TV", "Jet"}}),
    [](const auto& info) { return std::string(info.param.set).substr(8) + "_" + std::to_string(info.index); });

// An empty selected sorts the whole list, and so does a single row; several rows are sorted among
// themselves. expectedSelection is compared only when the sort changes the order.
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
    // These go behind the radio channels r0 to r3 of the base model, and out of order on purpose:
    // a sort that also touched the radio list would change its names.
    AddChs(b, kListRadio, {{"R2", 2, 0}, {"R1", 1, 0}});
    AddSomeFavs(b);
    b.AddFav(1, kListRadio, 1);
    // Favourites are compared as channel names and not as rows, since the sort moves the rows
    // while the entries have to lead to the same channels as before.
    const auto favsBefore = AllFavNames(*b.db);
    const std::string before = Names(*b.db, kListTv);
    const std::string radio = Names(*b.db, kListRadio);

    const Outcome out = SortChannels(*b.db, kListTv, c.selected, c.key, DefaultCharset());

    EXPECT_EQ(Names(*b.db, kListTv), c.expected);
    EXPECT_EQ(Names(*b.db, kListRadio), radio);
    EXPECT_EQ(AllFavNames(*b.db), favsBefore);
    // A tuning of -1 marks a channel without a tuning record, such as "none" in the
    // SatelliteFrequency case, and the invariant check is left out for it. An empty list counts as
    // all tuned, so the Empty case is still checked.
    const bool allTuned = std::all_of(c.channels.begin(), c.channels.end(), [](const Ch& ch) { return ch.tuning >= 0; });
    if (allTuned) {
        EXPECT_EQ(FindInvariantViolation(*b.db), "");
    }
    // The change is derived from the names alone, so a new case should not rely on swapping two
    // channels of equal name: the texts would match and the case would expect no change.
    const bool changed = before != c.expected;
    EXPECT_EQ(out.changed, changed);
    EXPECT_EQ(out.channelListChanged, changed);
    if (changed) {
        EXPECT_EQ(out.channelSelection, c.expectedSelection);
    }
}

// The fields are name, service id and tuning index. "A" stands before "a", so a stable sort has to
// keep them that way round, and \xC4 is "Ä" as a raw byte, which folds to "a" and puts the name
// between "a" and "b".
const std::vector<Ch> kMixed = {{"b", 3, 0}, {"A", 1, 1}, {"", 9, 0}, {"Kanal 10", 2, 2},
                                {"a", 1, 0}, {"Kanal 2", 7, 1}, {"\xC4pfel", 4, 0}};

// Ties keep list order: by service id, q and t (10) come first, then s (20), then p and r (30).
// With rows 0 and 2 selected, e (5) and c (3) trade places while d, b and a stay put. A selection
// given as 4, 1, 3 comes back ascending. Labels become test names, so they hold only letters and
// digits.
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
    // Both records share the frequency of tuning 0. One differs from it in polarisation, the other
    // only in symbol rate, which shows which of the two counts as a sort key.
    const int horizontal = b.AddTuning(11778, 27500, true, 5);
    const int otherRate = b.AddTuning(11778, 22000, false, 5);
    // "c" lands between "b" and "d" despite its rate of 22000, so the symbol rate does not count.
    // "a" would be first by name but is horizontal, and "e" is last because tuning 2 is on
    // Hotbird.
    AddChs(b, kListTv, {{"a", 1, horizontal}, {"b", 2, 0}, {"c", 3, otherRate}, {"d", 4, 3}, {"e", 5, 2}});
    EXPECT_TRUE(SortChannels(*b.db, kListTv, {}, ChannelSortKey::SatelliteFrequency, DefaultCharset()).changed);
    EXPECT_EQ(Names(*b.db, kListTv), "b,c,d,a,e");
    EXPECT_EQ(FindInvariantViolation(*b.db), "");
}

TEST(SortChannelsTest, RadioListAndBadListLeaveTheOtherAlone) {
    ModelBuilder b = TwoSatModel();
    AddChs(b, kListTv, {{"b", 1, 0}, {"a", 2, 0}});
    AddChs(b, kListRadio, {{"R2", 2, 0}, {"R1", 1, 0}});
    // 7 is neither the TV nor the radio list, so the call has to report no change and leave the
    // model as it is.
    EXPECT_FALSE(SortChannels(*b.db, 7, {}, ChannelSortKey::Name, DefaultCharset()).changed);
    EXPECT_TRUE(SortChannels(*b.db, kListRadio, {}, ChannelSortKey::Name, DefaultCharset()).changed);
    // The list starts as r0, r1, r2, r3, R2, R1. Case folds, so "R1" ties with "r1" and goes
    // behind it, because "r1" stood first.
    EXPECT_EQ(Names(*b.db, kListRadio), "r0,r1,R1,r2,R2,r3");
    EXPECT_EQ(Names(*b.db, kListTv), "b,a");
}

}  // namespace
