// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <tuple>

#include <map>

#include "ModelBuilder.h"
#include "core/ImageCodec.h"
#include "core/Invariants.h"
#include "core/reorder/ChannelMove.h"
#include "core/reorder/Clipboard.h"
#include "core/reorder/ListDrop.h"

using namespace korvel;
using namespace korvel::test;

namespace {

using Names = std::vector<std::string>;

// One channel drop on the TV list, which starts as ABCDE with rows counted from 0. The aimed row
// refers to the order before the drop, and -1 stands for the space below the last row. The
// selection is where the moved block must end up afterwards.
struct ChannelDropCase {
    const char* label;
    std::vector<int> selected;
    int aimedRow;
    const char* order;
    std::vector<int> selection;  // empty: nothing happened
};

class ChannelDropTest : public ::testing::TestWithParam<ChannelDropCase> {};

// Runs one case on a fresh model and checks the list itself, then what must not be disturbed: the
// radio list and the favourites. An empty expected selection switches the test to proving that
// nothing happened.
TEST_P(ChannelDropTest, BlockLandsByTheAimedRowAndFavouritesFollow) {
    const ChannelDropCase& c = GetParam();
    ModelBuilder b = AbcdeModel();
    // Favourites are compared by channel name, so the check holds only if each table still shows
    // the same channels in the same order once the rows have shifted.
    const auto favs = AllFavNames(*b.db);
    // The encoded image covers more than the list order, so a drop that should do nothing is also
    // caught when it alters other saved data.
    const auto before = EncodedImage(*b.db);

    // The fields are source list, target list, selected rows, aimed row, channel list and
    // favourite table. The table number plays no part in what a channel-to-channel drop is
    // expected to do.
    const Outcome out = DropRows(*b.db, {ListKind::Channel, ListKind::Channel, c.selected, c.aimedRow, kListTv, 0});

    EXPECT_EQ(FindInvariantViolation(*b.db), "");
    EXPECT_EQ(Order(*b.db, kListTv), c.order);
    EXPECT_EQ(Order(*b.db, kListRadio), "RST");
    EXPECT_EQ(AllFavNames(*b.db), favs);
    if (c.selection.empty()) {
        EXPECT_EQ(EncodedImage(*b.db), before);
        EXPECT_FALSE(out.channelSelection.has_value());
    } else {
        // An unset optional never equals a vector, so this also fails when no selection is
        // reported.
        EXPECT_EQ(out.channelSelection, c.selection);
        EXPECT_TRUE(out.channelListChanged);
    }
}

// A block lands in front of the aimed row: B dropped on D gives ACBDE. A single channel dropped on
// the row directly below would then stay put, so it goes behind instead: B on C also gives ACBDE.
// The order of the selected rows does not matter, as {2, 1} onto row 4 still moves B before C.
// With {0, 4} onto row 2, A and E close up in front of C, giving BAECD and selection {1, 2}.
INSTANTIATE_TEST_SUITE_P(
    Examples, ChannelDropTest,
    ::testing::Values(ChannelDropCase{"OneOntoTwoBelow", {1}, 3, "ACBDE", {2}},
                      ChannelDropCase{"OneOntoTheRowDirectlyBelowSwaps", {1}, 2, "ACBDE", {2}},
                      ChannelDropCase{"OneOntoARowAbove", {3}, 1, "ADBCE", {1}},
                      ChannelDropCase{"FirstOntoTheLast", {0}, 4, "BCDAE", {3}},
                      ChannelDropCase{"OneOntoTheLastDirectlyBelow", {3}, 4, "ABCED", {4}},
                      ChannelDropCase{"OntoItself", {2}, 2, "ABCDE", {2}},
                      ChannelDropCase{"TwoFromAboveLandInFront", {2, 1}, 4, "ADBCE", {2, 3}},
                      ChannelDropCase{"TwoFromBelowOntoTheFirst", {3, 4}, 0, "DEABC", {0, 1}},
                      ChannelDropCase{"TwoAroundTheAimedRow", {0, 4}, 2, "BAECD", {1, 2}},
                      ChannelDropCase{"LastTwoOntoTheLastStayInRange", {3, 4}, 4, "ABCDE", {3, 4}},
                      ChannelDropCase{"BelowTheLastRowDoesNothing", {1}, -1, "ABCDE", {}},
                      ChannelDropCase{"NothingSelected", {}, 2, "ABCDE", {}}),
    [](const auto& info) { return std::string(info.param.label); });

// One drop of channels onto a favourite table. The expected names carry their list as a prefix,
// because a table can hold TV and radio channels side by side.
struct FavDropCase {
    const char* label;
    int list;
    int favTable;  // table 1 holds TV E, TV B; table 3 is empty
    std::vector<int> selected;
    int aimedRow;
    Names fav;
};

class ChannelsOntoFavTest : public ::testing::TestWithParam<FavDropCase> {};

// Dropping here adds references and moves no channel, so the source list must read the same
// afterwards and no channel selection may be reported.
TEST_P(ChannelsOntoFavTest, AdmittedChannelsKeepTheirOrderFromTheAimedRow) {
    const FavDropCase& c = GetParam();
    ModelBuilder b = AbcdeModel();
    const auto channelsBefore = Order(*b.db, c.list);

    const Outcome out =
        DropRows(*b.db, {ListKind::Channel, ListKind::Favourite, c.selected, c.aimedRow, c.list, c.favTable});

    EXPECT_EQ(FindInvariantViolation(*b.db), "");
    EXPECT_EQ(FavNames(*b.db, c.favTable), c.fav);
    EXPECT_EQ(Order(*b.db, c.list), channelsBefore);
    EXPECT_FALSE(out.channelSelection.has_value());
    EXPECT_TRUE(out.favListChanged);
}

// Selected rows are taken in list order: {3, 0, 1} arrives as A, B, D. A channel that is already
// in the table is passed over and keeps its entry: {0, 1, 2} onto row 0 of E, B inserts A and C
// only, giving A, C, E, B. Row -1 appends.
INSTANTIATE_TEST_SUITE_P(
    Examples, ChannelsOntoFavTest,
    ::testing::Values(FavDropCase{"EmptyListGetsThemInChannelOrder", kListTv, 3, {3, 0, 1}, -1, {"tv:A", "tv:B", "tv:D"}},
                      FavDropCase{"AtTheAimedRow", kListTv, 1, {0, 2}, 1, {"tv:E", "tv:A", "tv:C", "tv:B"}},
                      FavDropCase{"BelowTheLastRowAppends", kListTv, 1, {0, 2}, -1, {"tv:E", "tv:B", "tv:A", "tv:C"}},
                      FavDropCase{"MembersSkipped", kListTv, 1, {0, 1, 2}, 0, {"tv:A", "tv:C", "tv:E", "tv:B"}},
                      FavDropCase{"RadioChannels", kListRadio, 1, {2}, 0, {"radio:T", "tv:E", "tv:B"}}),
    [](const auto& info) { return std::string(info.param.label); });

// Checks the limit in the middle of a drop: a selection that does not fit is taken as far as there
// is room, and channels that are already members use up none of it.
TEST(ChannelsOntoFav, TableWith149EntriesTakesTheFirstThatPasses) {
    ModelBuilder b;
    const int tp = b.AddTuning(11000, 27500, false);
    for (int i = 0; i < 152; ++i) b.AddChannel(kListTv, "C" + std::to_string(i), tp);
    b.AddFav(0, kListTv, 0);
    // Channel 0 and channels 4 to 151 make 1 + 148 = 149 entries, which leaves one free place and
    // keeps channels 1 to 3 out of the table.
    for (int p = 4; p < 152; ++p) b.AddFav(0, kListTv, p);
    // The expectations below depend on exactly one place being free, so the test stops here if the
    // setup differs.
    ASSERT_EQ(b.db->m_nFavCount[0], 149);

    // Channel 0 is a member already, channel 1 fills the table, channel 2 finds it full.
    std::ignore = DropRows(*b.db, {ListKind::Channel, ListKind::Favourite, std::vector<int>{0, 1, 2}, 2, kListTv, 0});

    EXPECT_EQ(FindInvariantViolation(*b.db), "");
    EXPECT_EQ(b.db->m_nFavCount[0], kFavCapacity);
    // The table began with channels 0, 4, 5. Inserting at row 2 leaves 4 in row 1, puts channel 1
    // in row 2 and pushes 5 to row 3.
    EXPECT_EQ(b.db->m_FavEntry[0][2], MakeFavEntry(kListTv, 1));
    EXPECT_EQ(b.db->m_FavEntry[0][1], MakeFavEntry(kListTv, 4));
    EXPECT_EQ(b.db->m_FavEntry[0][3], MakeFavEntry(kListTv, 5));
    // The channel that was turned away must not be marked as a member either, or its mask would
    // disagree with the table.
    EXPECT_EQ(b.db->m_Service[2].favMask, 0u);
}

// One reorder within a favourite table that starts as ABCDEF. As before, -1 means below the last
// row, but here that is a real target, the end of the table.
struct FavReorderCase {
    const char* label;
    std::vector<int> selected;
    int aimedRow;
    const char* order;
    std::vector<int> selection;
};

class FavReorderTest : public ::testing::TestWithParam<FavReorderCase> {};

// The table mirrors the TV list at the start, so a reorder that touched the channels instead of
// the entries would show up in the check of the channel order.
TEST_P(FavReorderTest, RowByRowAsTheListDoesIt) {
    const FavReorderCase& c = GetParam();
    ModelBuilder b;
    b.AddChannels(kListTv, "ABCDEF", b.AddTuning(11000, 27500, false));
    for (int p = 0; p < 6; ++p) b.AddFav(4, kListTv, p);

    const Outcome out = DropRows(*b.db, {ListKind::Favourite, ListKind::Favourite, c.selected, c.aimedRow, kListTv, 4});

    EXPECT_EQ(FindInvariantViolation(*b.db), "");
    std::string order;
    // Cuts off the three characters of the "tv:" prefix. This works because the table holds TV
    // channels only; a radio entry has a longer prefix.
    for (const std::string& n : FavNames(*b.db, 4)) order += n.substr(3);
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(Order(*b.db, kListTv), "ABCDEF");
    EXPECT_EQ(out.favSelection, c.selection);
}

// Unlike a channel drop, an entry coming from above lands behind the aimed row and one from below
// lands in front of it. B onto D gives ACDBEF, while D onto B gives ADBCEF. With {0, 5} onto row
// 2, A goes behind C and F follows A, giving BCAFDE with selection {2, 3}. An aimed row inside the
// moved block leaves the order alone.
INSTANTIATE_TEST_SUITE_P(
    Examples, FavReorderTest,
    ::testing::Values(FavReorderCase{"OneOntoARowBelowLandsBehindIt", {1}, 3, "ACDBEF", {3}},
                      FavReorderCase{"OneOntoARowAboveLandsInFront", {3}, 1, "ADBCEF", {1}},
                      FavReorderCase{"TwoFromAbove", {1, 2}, 4, "ADEBCF", {3, 4}},
                      FavReorderCase{"TwoFromBelow", {4, 3}, 1, "ADEBCF", {1, 2}},
                      FavReorderCase{"BelowTheLastRowGoesToTheEnd", {1}, -1, "ACDEFB", {5}},
                      FavReorderCase{"TwoBelowTheLastRow", {1, 2}, -1, "ADEFBC", {4, 5}},
                      FavReorderCase{"OntoItself", {2}, 2, "ABCDEF", {2}},
                      FavReorderCase{"FromBothSides", {0, 5}, 2, "BCAFDE", {2, 3}},
                      FavReorderCase{"AimedRowAmongTheMovedOnes", {0, 1, 2}, 1, "ABCDEF", {0, 1, 2}}),
    [](const auto& info) { return std::string(info.param.label); });

// Table 3 has no entries, so row 0 in the second drop points at nothing. Both an empty and an
// outdated selection must be harmless when the target is the end of the table.
TEST(FavReorder, EmptyTableBelowTheLastRowDoesNothing) {
    ModelBuilder b = AbcdeModel();
    const auto before = EncodedImage(*b.db);
    std::ignore = DropRows(*b.db, {ListKind::Favourite, ListKind::Favourite, std::vector<int>{}, -1, kListTv, 3});
    std::ignore = DropRows(*b.db, {ListKind::Favourite, ListKind::Favourite, std::vector<int>{0}, -1, kListTv, 3});
    EXPECT_EQ(EncodedImage(*b.db), before);
}

// One drop within the satellite list, which starts as S0 to S3. The order is given by name because
// the row numbers are what changes.
struct SatDropCase {
    const char* label;
    std::vector<int> selected;
    int aimedRow;
    Names order;
    std::vector<int> selection;  // empty: nothing happened
};

class SatDropTest : public ::testing::TestWithParam<SatDropCase> {};

// Satellite data is spread over parallel arrays and index lists. The test describes each satellite
// before the drop and expects the same description under its new row afterwards.
TEST_P(SatDropTest, AntennaSettingsAndTranspondersMoveWithTheirSatellite) {
    const SatDropCase& c = GetParam();
    ModelBuilder b;
    // Transponder counts of 2, 1, 3 and 0 and four different LNB values make each satellite
    // recognisable, so settings left behind in the old row cannot go unnoticed.
    b.AddSat(5, "S0", {10700, 10800}, 9750);
    b.AddSat(2, "S1", {11700}, 5150);
    b.AddSat(9, "S2", {12100, 12200, 12300}, 10600);
    b.AddSat(0, "S3", {}, 11300);
    // The tuning's last argument is the number S1 was added with, not its row. S1 sits in row 1
    // and row 2 is S2, so mixing up the two would find the wrong satellite.
    b.AddChannel(kListTv, "on S1", b.AddTuning(11700, 27500, false, 2));
    // Collects what belongs to row i: the antenna entry at the same index and the frequencies
    // reached through the satellite's transponder indices. Following the indices keeps the check
    // independent of where the transponders are stored.
    auto describe = [](const Database& db, int i) {
        std::string d = NameText(db.m_Sat[i].name) + " lnb " + std::to_string(db.m_Antenna[i].lnbFreqLow) + " port " +
                        std::to_string(db.m_Antenna[i].diseqcPort) + " tp";
        for (int j = 0; j < db.m_Sat[i].tpCount; ++j) d += " " + std::to_string(db.m_Tp[db.m_Sat[i].tpIndex[j]].freq);
        return d;
    };
    std::map<std::string, std::string> described;
    for (int i = 0; i < b.db->m_nSatCount; ++i) described[NameText(b.db->m_Sat[i].name)] = describe(*b.db, i);
    const auto before = EncodedImage(*b.db);

    const Outcome out = DropRows(*b.db, {ListKind::Satellite, ListKind::Satellite, c.selected, c.aimedRow, kListTv, 0});

    EXPECT_EQ(FindInvariantViolation(*b.db), "");
    Names order;
    for (int i = 0; i < b.db->m_nSatCount; ++i) {
        const std::string name = NameText(b.db->m_Sat[i].name);
        order.push_back(name);
        // A name that was not there before yields an empty description from the map, so a garbled
        // name fails here as well.
        EXPECT_EQ(describe(*b.db, i), described[name]);
    }
    EXPECT_EQ(order, c.order);
    const ServiceRecord& channel = b.db->m_Service[0];
    // The model's only channel must still resolve to S1, even where the drop has moved S1 to
    // another row.
    EXPECT_EQ(NameText(b.db->m_Sat[b.db->SatIndexOf(channel)].name), "S1");
    if (c.selection.empty()) {
        EXPECT_EQ(EncodedImage(*b.db), before);
        EXPECT_FALSE(out.satSelection.has_value());
    } else {
        EXPECT_EQ(out.satSelection, c.selection);
        EXPECT_TRUE(out.satListChanged);
        EXPECT_FALSE(out.tpListChanged);
    }
}

// Satellites follow the favourite rule for drops from above: S0 onto row 2 lands behind S2. Below
// the last row, however, they do nothing, as channels do.
INSTANTIATE_TEST_SUITE_P(Examples, SatDropTest,
                         ::testing::Values(SatDropCase{"FirstOntoTheThird", {0}, 2, {"S1", "S2", "S0", "S3"}, {2}},
                                           SatDropCase{"LastOntoTheFirst", {3}, 0, {"S3", "S0", "S1", "S2"}, {0}},
                                           SatDropCase{"TwoFromBelow", {2, 3}, 0, {"S2", "S3", "S0", "S1"}, {0, 1}},
                                           SatDropCase{"BelowTheLastRowDoesNothing", {0}, -1, {"S0", "S1", "S2", "S3"}, {}}),
                         [](const auto& info) { return std::string(info.param.label); });

// Goes through combinations of source and target that have no drop defined. Each must leave the
// image alone and raise none of the four change flags, so that no list is redrawn for nothing.
TEST(DropRows, PairsWithoutADropChangeNothing) {
    ModelBuilder b = AbcdeModel();
    b.AddSat(4, "Second");
    const auto before = EncodedImage(*b.db);
    const std::vector<int> rows{0};
    const std::pair<ListKind, ListKind> pairs[] = {
        {ListKind::Channel, ListKind::Satellite},   {ListKind::Channel, ListKind::Transponder},
        {ListKind::Favourite, ListKind::Channel},   {ListKind::Satellite, ListKind::Channel},
        {ListKind::Satellite, ListKind::Favourite}, {ListKind::Transponder, ListKind::Transponder},
        {ListKind::Favourite, ListKind::Satellite}};
    for (const auto& [source, target] : pairs) {
        const Outcome out = DropRows(*b.db, {source, target, rows, 1, kListTv, 0});
        EXPECT_FALSE(out.channelListChanged || out.favListChanged || out.satListChanged || out.tpListChanged);
        EXPECT_EQ(EncodedImage(*b.db), before);
    }
}

// Every reorder of a session, saved and reopened: the order and the favourites are
// exactly as the user left them.
TEST(ReorderRoundTrip, OrderAndFavouritesSurviveSaveAndReopen) {
    // The comments at the line ends give the TV order after each step. Every step works on the
    // result of the one before, so changing one shifts the row numbers needed further down.
    ModelBuilder b = AbcdeModel();
    Database& db = *b.db;
    Clipboard clip;
    // The target of this call counts from 1, unlike the rows: position 1 puts E at the very front.
    std::ignore = MoveChannels(db, kListTv, std::vector<int>{4}, 1);                                                    // EABCD
    std::ignore = DropRows(db, {ListKind::Channel, ListKind::Channel, std::vector<int>{0}, 3, kListTv, 0});           // ABECD
    CopyChannels(clip, db, kListRadio, std::vector<int>{0});
    // The copied radio channel R goes in front of the selected row 1, which is B. It becomes a TV
    // channel of its own, while the radio list keeps its R.
    std::ignore = PasteChannels(clip, db, kListTv, std::vector<int>{1});                                              // ARBECD
    // Rows 1 and 5 are R and D, so table 6 reads R, D. The next drop sends R to the end, which
    // gives D, R.
    std::ignore = DropRows(db, {ListKind::Channel, ListKind::Favourite, std::vector<int>{1, 5}, 0, kListTv, 6});
    std::ignore = DropRows(db, {ListKind::Favourite, ListKind::Favourite, std::vector<int>{0}, -1, kListTv, 6});
    // The state before saving is asserted first, so that a later failure points at encoding or
    // decoding and not at the reorder steps.
    ASSERT_EQ(FindInvariantViolation(db), "");
    ASSERT_EQ(Order(db, kListTv), "ARBECD");
    const auto favs = AllFavNames(db);
    ASSERT_EQ(favs[6], (Names{"tv:D", "tv:R"}));
    ASSERT_EQ(favs[0], (Names{"tv:C", "tv:A", "radio:T"}));

    const std::vector<std::uint8_t> image = EncodedImage(db);
    // Decoding into a new database ensures that what is compared afterwards comes from the image
    // and not from leftovers in memory.
    auto reopened = std::make_unique<Database>();
    Decode(ConstImageBytes(image.data(), image::kImageSize), *reopened);
    EXPECT_EQ(FindInvariantViolation(*reopened), "");
    EXPECT_EQ(Order(*reopened, kListTv), "ARBECD");
    EXPECT_EQ(Order(*reopened, kListRadio), "RST");
    EXPECT_EQ(AllFavNames(*reopened), favs);
}

}  // namespace

namespace {

// Runs the operations with list and table numbers just outside their range. The image is compared
// once at the end, so a single stray change in any call fails the test.
TEST(ReorderArguments, ListsAndTablesOutOfRangeChangeNothing) {
    ModelBuilder b = AbcdeModel();
    const auto before = EncodedImage(*b.db);
    const std::vector<int> rows{0, 1};
    Clipboard clip;
    // Filled beforehand so that the pastes below have something to insert; with an empty clipboard
    // they would prove nothing.
    CopyChannels(clip, *b.db, kListTv, rows);
    CopyFavEntries(clip, *b.db, 0, rows);
    for (int list : {-1, 2}) {
        EXPECT_FALSE(MoveChannels(*b.db, list, rows, 1).channelSelection.has_value());
        EXPECT_FALSE(GoToLine(*b.db, list, 1).channelSelection.has_value());
        // An invalid list gives no message at all, not even one about an unsuccessful search.
        EXPECT_TRUE(FindNext(*b.db, list, rows, "A", DefaultCharset()).messages.empty());
        EXPECT_TRUE(FindPrev(*b.db, list, rows, "A", DefaultCharset()).messages.empty());
        std::ignore = PasteChannels(clip, *b.db, list, rows);
        std::ignore = CutChannels(clip, *b.db, list, rows);
        std::ignore = DropRows(*b.db, {ListKind::Channel, ListKind::Channel, rows, 3, list, 0});
        // Table 3 is valid here, so the list number alone has to stop the drop. The second loop
        // turns this round with a valid list and a bad table.
        std::ignore = DropRows(*b.db, {ListKind::Channel, ListKind::Favourite, rows, 0, list, 3});
    }
    for (int table : {-1, kFavLists}) {
        std::ignore = PasteFavEntries(clip, *b.db, table, rows);
        std::ignore = CutFavEntries(clip, *b.db, table, rows);
        std::ignore = DropRows(*b.db, {ListKind::Channel, ListKind::Favourite, rows, 0, kListTv, table});
        std::ignore = DropRows(*b.db, {ListKind::Favourite, ListKind::Favourite, rows, 0, kListTv, table});
    }
    EXPECT_EQ(EncodedImage(*b.db), before);
    // A refused cut must not empty the clipboard: the two channels and two entries copied at the
    // start are still there.
    EXPECT_EQ(clip.channels.records.size(), 2u);
    EXPECT_EQ(clip.favourites.entries.size(), 2u);
}

}  // namespace
