// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <tuple>

#include "Fixture.h"
#include "core/editing/Favourites.h"

namespace korvel {
namespace {

using test::AddFav;
using test::AddSat;
using test::AddService;
using test::AddTp;
using test::AddTuning;
using test::Rows;

// 200 TV channels T0..T199 and 20 radio channels R0..R19 on one tuning record.
std::unique_ptr<Database> Channels() {
    auto db = test::EmptyModel();
    AddSat(*db, 0, "A");
    const int m = AddTuning(*db, AddTp(*db, 0, 11000, 27500));
    // More TV channels than a favourite table can hold, so the tests can fill one and still have
    // channels left over.
    for (int r = 0; r < 200; ++r) AddService(*db, kListTv, "T" + std::to_string(r), m);
    for (int r = 0; r < 20; ++r) AddService(*db, kListRadio, "R" + std::to_string(r), m);
    return db;
}

// Membership is stored twice, as an entry in the favourite table and as bit n of the service's
// favMask. This reads the bit alone; the entries are compared separately.
bool Member(const Database& db, int n, int list, int position) {
    return (db.m_Service[db.m_ServiceTable[list].entry[position]].favMask >> n) & 1u;
}

// No slot means append. An empty namesAfter skips the comparison of names, and consistentModel is
// false where prepare itself makes entries and bits disagree.
struct AdmitCase {
    const char* name;
    friend void PrintTo(const AdmitCase& c, std::ostream* os) { *os << c.name; }
    std::function<void(Database&)> prepare;
    FavEntry entry;
    std::optional<int> slot;
    bool admitted;
    std::vector<std::string> namesAfter;
    bool consistentModel = true;
};

class Admission : public ::testing::TestWithParam<AdmitCase> {};

// Table 2 holds T1 and T3 before each case.
TEST_P(Admission, RefusesSilentlyOrPlacesTheEntry) {
    auto db = Channels();
    AddFav(*db, 2, kListTv, 1);
    AddFav(*db, 2, kListTv, 3);
    GetParam().prepare(*db);
    // Counted after prepare, because the FullTable case adds entries there.
    const int before = db->m_nFavCount[2];

    EXPECT_EQ(AdmitFavEntry(*db, 2, GetParam().entry, GetParam().slot), GetParam().admitted);

    EXPECT_EQ(db->m_nFavCount[2], before + (GetParam().admitted ? 1 : 0));
    if (!GetParam().namesAfter.empty()) {
        EXPECT_EQ(test::FavServiceNames(*db, 2), GetParam().namesAfter);
    }
    if (GetParam().consistentModel) {
        EXPECT_VALID(*db);
    }
}

const auto kAsIs = [](Database&) {};

// The channel of SameEntryWithoutItsBit has lost its bit but still has its entry, and it must be
// refused all the same, or the table would hold it twice. Radio position 20 is the first behind
// R19. FullTable starts filling at T10, so T5 is no member and the missing room is the reason for
// its refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, Admission,
    ::testing::Values(
        AdmitCase{"Append", kAsIs, MakeFavEntry(kListRadio, 5), std::nullopt, true, {"T1", "T3", "R5"}},
        AdmitCase{"InsertAtSlot", kAsIs, MakeFavEntry(kListTv, 7), 1, true, {"T1", "T7", "T3"}},
        AdmitCase{"SlotPastTheCountAppends", kAsIs, MakeFavEntry(kListTv, 7), 9, true, {"T1", "T3", "T7"}},
        AdmitCase{"AlreadyAMember", kAsIs, MakeFavEntry(kListTv, 3), std::nullopt, false, {"T1", "T3"}},
        AdmitCase{"SameEntryWithoutItsBit",
                  [](Database& db) { db.m_Service[db.m_ServiceTable[kListTv].entry[3]].favMask = 0; },
                  MakeFavEntry(kListTv, 3), std::nullopt, false, {"T1", "T3"}, false},
        AdmitCase{"NamesNoChannel", kAsIs, MakeFavEntry(kListRadio, 20), std::nullopt, false, {"T1", "T3"}},
        AdmitCase{"FullTable",
                  [](Database& db) {
                      for (int r = 10; db.m_nFavCount[2] < kFavCapacity; ++r) AddFav(db, 2, kListTv, r);
                  },
                  MakeFavEntry(kListTv, 5), std::nullopt, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Admission, SetsTheBitOfTheTableOnly) {
    auto db = Channels();
    ASSERT_TRUE(AdmitFavEntry(*db, 6, MakeFavEntry(kListRadio, 2)));
    // Comparing the whole mask shows that no other table's bit was set.
    EXPECT_EQ(db->m_Service[db->m_ServiceTable[kListRadio].entry[2]].favMask, 1u << 6);
    EXPECT_VALID(*db);
}

TEST(RemoveFavEntry, ClearsTheBitAndFreesTheLastSlot) {
    auto db = Channels();
    AddFav(*db, 1, kListTv, 5);
    AddFav(*db, 1, kListRadio, 5);
    AddFav(*db, 1, kListTv, 9);
    AddFav(*db, 0, kListTv, 5);

    // Takes out T5. R5 and T9 move up, and the freed place at index 2 is marked as unused. T5
    // keeps its bit for table 0, where it is still a member.
    RemoveFavEntry(*db, 1, 0);

    EXPECT_EQ(test::FavServiceNames(*db, 1), (std::vector<std::string>{"R5", "T9"}));
    EXPECT_EQ(db->m_FavEntry[1][2], 0xFFFF);
    EXPECT_FALSE(Member(*db, 1, kListTv, 5));
    EXPECT_TRUE(Member(*db, 0, kListTv, 5));
    EXPECT_VALID(*db);

    // Rows and tables out of range must be ignored without touching the model. Index 2 was valid
    // before the removal above.
    const auto before = test::Snapshot(*db);
    RemoveFavEntry(*db, 1, 2);   // past the count
    RemoveFavEntry(*db, 4, 0);   // empty table
    RemoveFavEntry(*db, 7, 0);   // no such table
    EXPECT_EQ(test::Snapshot(*db), before);
}

TEST(RenumberFavsAfterDelete, RemovesTheEntryAndLowersTheListsLaterPositions) {
    auto db = Channels();
    AddFav(*db, 0, kListTv, 4);
    AddFav(*db, 0, kListTv, 10);
    AddFav(*db, 0, kListRadio, 10);
    AddFav(*db, 0, kListTv, 12);
    AddFav(*db, 5, kListTv, 10);
    AddFav(*db, 5, kListTv, 11);

    // Adjusts the favourites alone; the channel stays in its list. The model is therefore out of
    // step afterwards, and the test compares raw entries instead of names or validity.
    RenumberFavsAfterDelete(*db, kListTv, 10);

    EXPECT_EQ(db->m_nFavCount[0], 3);
    EXPECT_EQ(db->m_FavEntry[0][0], MakeFavEntry(kListTv, 4));
    EXPECT_EQ(db->m_FavEntry[0][1], MakeFavEntry(kListRadio, 10));
    EXPECT_EQ(db->m_FavEntry[0][2], MakeFavEntry(kListTv, 11));
    // The entry that moved into the removed one's slot is lowered in the same pass.
    EXPECT_EQ(db->m_nFavCount[5], 1);
    EXPECT_EQ(db->m_FavEntry[5][0], MakeFavEntry(kListTv, 10));
}

TEST(AddSelectionToFav, TakesTheLowestSelectedRowsUpTo150InOrder) {
    auto db = Channels();
    std::vector<int> rows;
    // Selected from the last row to the first, so the ascending entries below cannot come from the
    // order of the input.
    for (int r = 199; r >= 0; --r) rows.push_back(r);

    const Outcome out = AddSelectionToFav(*db, 0, kListTv, rows);

    ASSERT_EQ(db->m_nFavCount[0], 150);
    for (int j = 0; j < 150; ++j) EXPECT_EQ(db->m_FavEntry[0][j], MakeFavEntry(kListTv, j));
    EXPECT_FALSE(Member(*db, 0, kListTv, 150));
    EXPECT_TRUE(out.changed);
    EXPECT_TRUE(out.favListChanged);
    // No value means that the outcome says nothing about the channel selection, as opposed to an
    // empty one.
    EXPECT_FALSE(out.channelSelection.has_value());
    EXPECT_VALID(*db);
}

TEST(AddSelectionToFav, SkipsMembersAndStoresRadioEntriesWithTheirList) {
    auto db = Channels();
    AddFav(*db, 4, kListRadio, 3);
    // Row 3 is already a member and row 25 is behind the 20 radio channels, so 1 and 7 remain and
    // are appended in ascending order behind the existing entry.
    std::ignore = AddSelectionToFav(*db, 4, kListRadio, Rows({7, 3, 1, 25}));
    EXPECT_EQ(db->m_nFavCount[4], 3);
    EXPECT_EQ(db->m_FavEntry[4][1], MakeFavEntry(kListRadio, 1));
    EXPECT_EQ(db->m_FavEntry[4][2], MakeFavEntry(kListRadio, 7));
    EXPECT_VALID(*db);
}

TEST(DeleteSelectedFavEntries, RemovesExactlyTheSelectedRows) {
    auto db = Channels();
    // Entry r names channel 10 * r, which keeps entry rows and channel positions apart: a mix-up
    // of the two would remove the wrong names.
    for (int r = 0; r < 8; ++r) AddFav(*db, 3, kListTv, 10 * r);

    // Rows 2, 5 and 6 are T20, T50 and T60 as the table stood before the call, even though each
    // removal moves the later entries up.
    const Outcome out = DeleteSelectedFavEntries(*db, 3, Rows({6, 2, 5}));

    EXPECT_EQ(test::FavServiceNames(*db, 3), (std::vector<std::string>{"T0", "T10", "T30", "T40", "T70"}));
    for (int r : {20, 50, 60}) EXPECT_FALSE(Member(*db, 3, kListTv, r));
    EXPECT_EQ(out.favSelection, std::vector<int>{});
    EXPECT_TRUE(out.changed);
    EXPECT_VALID(*db);

    const auto before = test::Snapshot(*db);
    std::ignore = DeleteSelectedFavEntries(*db, 3, {});
    EXPECT_EQ(test::Snapshot(*db), before);
}

}  // namespace
}  // namespace korvel
