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

TEST(TidyTextTest, QuestionCountsAndNothingFound) {
    EXPECT_EQ(TidyQuestionText(TidyKind::Duplicates, 12), "Delete 12 duplicate channels?");
    EXPECT_EQ(TidyQuestionText(TidyKind::Scrambled, 1), "Delete 1 scrambled channel?");
    EXPECT_EQ(TidyQuestionText(TidyKind::Unnamed, 3), "Delete 3 unnamed channels?");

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
