// SPDX-License-Identifier: GPL-3.0-or-later
// Tidy: which rows each kind finds, selecting them, deleting them with the
// favourites kept on the surviving channels, and the question texts.
#include <gtest/gtest.h>

#include "ToolsFixture.h"
#include "core/Invariants.h"
#include "core/tools/ChannelTidy.h"

using namespace korvel;
using namespace korvel::test;

namespace {

// Rows 2 and 3 are duplicates of row 0: by name on the same record, and by
// service id on another record with the same tuning data.
const std::vector<Ch> kTidyChannels = {
    {"News", 1, 0},           // 0 first of its group
    {"News", 2, 1},           // 1 same name on another transponder: kept
    {"News", 3, 0},           // 2 duplicate by name
    {"Sport", 1, 3},          // 3 duplicate by service id
    {"Film", 0xFFFF, 0},      // 4 made in the editor
    {"Kids", 0xFFFF, 0},      // 5 the editor's id is no identity: kept
    {"", 9, 0},               // 6 unnamed
    {"", 10, 0},              // 7 unnamed; no name is not the same name
    {"Music", 11, 0, true},   // 8 scrambled
    {"  ", 12, 1},            // 9 only spaces: unnamed
    {"news", 13, 0, true},    // 10 another case is another name
    {"Sport", 14, 2},         // 11 same name on Hotbird: kept
};

ModelBuilder TidyModel() {
    ModelBuilder b = TwoSatModel();
    AddChs(b, kListTv, kTidyChannels);
    AddChs(b, kListRadio, {{"R", 1, 0}, {"R", 1, 0}});
    for (int r : {0, 2, 3, 7, 8, 11}) b.AddFav(0, kListTv, r);
    b.AddFav(1, kListRadio, 0);
    return b;
}

struct TidyCase {
    const char* label;
    TidyKind kind;
    int list;
    std::vector<int> rows;
    std::string remaining;
    std::vector<std::string> fav1;
};

class TidyTest : public ::testing::TestWithParam<TidyCase> {};

TEST_P(TidyTest, FindsSelectsAndDeletes) {
    const TidyCase& c = GetParam();
    ModelBuilder b = TidyModel();
    ASSERT_EQ(FindInvariantViolation(*b.db), "");
    EXPECT_EQ(FindTidyRows(*b.db, c.list, c.kind), c.rows);

    const Outcome select = SelectTidyRows(*b.db, c.list, c.kind);
    EXPECT_EQ(select.channelSelection, c.rows);
    EXPECT_FALSE(select.changed);

    const std::string other = Names(*b.db, 1 - c.list);
    const Outcome del = DeleteTidyRows(*b.db, c.list, c.kind);
    EXPECT_EQ(del.changed, !c.rows.empty());
    EXPECT_EQ(Names(*b.db, c.list), c.remaining);
    EXPECT_EQ(Names(*b.db, 1 - c.list), other);
    EXPECT_EQ(FavNames(*b.db, 0), c.fav1);
    EXPECT_EQ(FavNames(*b.db, 1), std::vector<std::string>{"radio:r0"});
    EXPECT_EQ(FindInvariantViolation(*b.db), "");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TidyTest,
    ::testing::Values(
        TidyCase{"Duplicates", TidyKind::Duplicates, kListTv, {2, 3},
                 "News,News,Film,Kids,,,Music,  ,news,Sport",
                 {"tv:News", "tv:", "tv:Music", "tv:Sport"}},
        TidyCase{"Unnamed", TidyKind::Unnamed, kListTv, {6, 7, 9},
                 "News,News,News,Sport,Film,Kids,Music,news,Sport",
                 {"tv:News", "tv:News", "tv:Sport", "tv:Music", "tv:Sport"}},
        TidyCase{"Scrambled", TidyKind::Scrambled, kListTv, {8, 10},
                 "News,News,News,Sport,Film,Kids,,,  ,Sport",
                 {"tv:News", "tv:News", "tv:Sport", "tv:", "tv:Sport"}},
        // The radio list's two "R" share name, id and record: the second goes.
        TidyCase{"RadioDuplicates", TidyKind::Duplicates, kListRadio, {5}, "r0,r1,r2,r3,R",
                 {"tv:News", "tv:News", "tv:Sport", "tv:", "tv:Music", "tv:Sport"}}),
    [](const auto& info) { return std::string(info.param.label); });

// A row is a duplicate only of a channel that stays: a deleted copy takes its
// name and service id with it.
struct DuplicateCase {
    const char* label;
    std::vector<Ch> channels;
    std::vector<int> rows;
};

class DuplicateTest : public ::testing::TestWithParam<DuplicateCase> {};

TEST_P(DuplicateTest, ComparesWithTheChannelsThatStay) {
    ModelBuilder b = TwoSatModel();
    AddChs(b, kListTv, GetParam().channels);
    EXPECT_EQ(FindTidyRows(*b.db, kListTv, TidyKind::Duplicates), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Chains, DuplicateTest,
    ::testing::Values(
        // ZDFneo 28006 copies ZDF; the real ZDFneo (28014) shares only the copy's name.
        DuplicateCase{"CopyUnderAnotherName",
                      {{"ZDF", 28006, 0}, {"ZDFneo", 28006, 0}, {"ZDFneo", 28014, 0}, {"3sat", 28007, 0}},
                      {1}},
        // The same by name first: the second "A" goes, and "B" shares only its id.
        DuplicateCase{"CopyUnderTheSameName", {{"A", 1, 0}, {"A", 2, 0}, {"B", 2, 3}}, {1}},
        DuplicateCase{"ThreeCopies", {{"A", 1, 0}, {"A", 1, 3}, {"A", 1, 0}, {"B", 1, 0}}, {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.label); });

// "Das Erste" (row 0) stays; its copies (rows 1 and 3) go and hand their favourite
// entries to it, in their places, unless the favourite list already holds it.
TEST(TidyFavouritesTest, DeletedCopiesHandTheirEntriesToTheChannelThatStays) {
    ModelBuilder b = TwoSatModel();
    AddChs(b, kListTv, {{"Das Erste", 100, 0}, {"Das Erste", 100, 3}, {"arte", 50, 0}, {"Erste HD", 100, 0}});
    b.AddFav(0, kListTv, 2);
    b.AddFav(0, kListTv, 1);  // moves
    b.AddFav(0, kListTv, 3);  // goes: FAV 1 then holds Das Erste
    b.AddFav(1, kListTv, 0);
    b.AddFav(1, kListTv, 3);  // goes: FAV 2 holds Das Erste
    b.AddFav(2, kListTv, 3);  // moves
    b.AddFav(2, kListRadio, 0);
    for (int n = 3; n < kFavLists; ++n) b.AddFav(n, kListTv, 2);
    b.AddFav(6, kListTv, 1);  // moves into a full list
    for (int k = 0; b.db->m_nFavCount[6] < kFavCapacity; ++k) {
        b.AddChannel(kListRadio, "x" + std::to_string(k), 0);
        b.AddFav(6, kListRadio, b.db->m_ServiceTable[kListRadio].count - 1);
    }
    ASSERT_EQ(FindInvariantViolation(*b.db), "");

    EXPECT_EQ(TidyFavMoves(*b.db, kListTv, TidyKind::Duplicates), 3);
    EXPECT_EQ(TidyDeleteQuestion(*b.db, kListTv, TidyKind::Duplicates),
              "Delete 2 duplicate channels?\n3 favourite entries move to the channels that stay.");
    EXPECT_TRUE(DeleteTidyRows(*b.db, kListTv, TidyKind::Duplicates).changed);

    EXPECT_EQ(Names(*b.db, kListTv), "Das Erste,arte");
    EXPECT_EQ(FavNames(*b.db, 0), (std::vector<std::string>{"tv:arte", "tv:Das Erste"}));
    EXPECT_EQ(FavNames(*b.db, 1), std::vector<std::string>{"tv:Das Erste"});
    EXPECT_EQ(FavNames(*b.db, 2), (std::vector<std::string>{"tv:Das Erste", "radio:r0"}));
    EXPECT_EQ(b.db->m_nFavCount[6], kFavCapacity);
    EXPECT_EQ(FavNames(*b.db, 6)[1], "tv:Das Erste");
    EXPECT_EQ(FindInvariantViolation(*b.db), "");
}

// A name filling all 16 bytes with spaces has no end mark and is still unnamed.
TEST(TidyUnnamedTest, SixteenSpacesAreNoName) {
    ModelBuilder b = TwoSatModel();
    AddChs(b, kListTv, {{"A", 1, 0}, {std::string(kNameSize, ' '), 2, 0}});
    EXPECT_EQ(FindTidyRows(*b.db, kListTv, TidyKind::Unnamed), std::vector<int>{1});
}

TEST(TidyTextTest, QuestionCountsAndNothingFound) {
    EXPECT_EQ(TidyQuestionText(TidyKind::Duplicates, 12), "Delete 12 duplicate channels?");
    EXPECT_EQ(TidyQuestionText(TidyKind::Scrambled, 1), "Delete 1 scrambled channel?");
    EXPECT_EQ(TidyQuestionText(TidyKind::Unnamed, 3), "Delete 3 unnamed channels?");
    EXPECT_EQ(TidyFavMovesText(1), "1 favourite entry moves to the channel that stays.");

    ModelBuilder b = TwoSatModel();
    AddChs(b, kListTv, {{"A", 1, 0}, {"B", 2, 0}});
    const Outcome out = SelectTidyRows(*b.db, kListTv, TidyKind::Scrambled);
    EXPECT_EQ(out.channelSelection, std::vector<int>{});
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0].text, "No scrambled channels.");
    EXPECT_FALSE(DeleteTidyRows(*b.db, kListTv, TidyKind::Scrambled).changed);
    EXPECT_EQ(Names(*b.db, kListTv), "A,B");
}

}  // namespace
