// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <tuple>

#include "Fixture.h"
#include "core/editing/Satellites.h"

namespace korvel {
namespace {

using test::AddSat;
using test::AddService;
using test::AddTp;
using test::AddTuning;
using test::Rows;

// Ten satellites with ids 0..9 and names S0..S9, no transponders.
std::unique_ptr<Database> TenSatellites() {
    auto db = test::EmptyModel();
    // Rows and ids coincide here, which lets a test pass row 5 and expect id 5; an insertion at
    // the front ends that match.
    for (int id = 0; id < 10; ++id) AddSat(*db, id, "S" + std::to_string(id));
    return db;
}

// Runs the values through OpenSatDialog after the name is set, so ApplyAddSatellite gets them as
// an opened dialog would leave them; the returned view is not needed.
SatEditValues Named(const std::string& name) {
    SatEditValues v;
    v.name = name;
    OpenSatDialog(v);
    return v;
}

TEST(RemoveTransponder, RenumbersEveryListAndEmptiesTheLastSlot) {
    auto db = test::EmptyModel();
    AddSat(*db, 4, "A");
    AddSat(*db, 7, "B");
    for (int k = 0; k < 6; ++k) AddTp(*db, k % 2, 10000 + k, 27500);  // A: 0 2 4, B: 1 3 5
    db->m_Sat[1].tpIndex[5] = 9;  // an entry past B's count is renumbered too

    // The arguments are A's satellite id, 4, and the m_Tp slot, 2, not rows of a list. Every index
    // above 2 drops by one: A's 0 2 4 becomes 0 3 and B's 1 3 5 becomes 1 2 4.
    RemoveTransponder(*db, 4, 2);

    EXPECT_EQ(db->m_nTpCount, 5);
    EXPECT_EQ(db->m_Sat[0].tpCount, 2);
    EXPECT_EQ(db->m_Sat[0].tpIndex[0], 0);
    EXPECT_EQ(db->m_Sat[0].tpIndex[1], 3);
    EXPECT_EQ(db->m_Sat[0].tpIndex[2], 0);  // the freed entry
    EXPECT_EQ(db->m_Sat[1].tpIndex[0], 1);
    EXPECT_EQ(db->m_Sat[1].tpIndex[1], 2);
    EXPECT_EQ(db->m_Sat[1].tpIndex[2], 4);
    EXPECT_EQ(db->m_Sat[1].tpIndex[5], 8);
    EXPECT_EQ(db->m_Tp[2].freq, 10003);
    // The records close up, so the slot to empty is the last one used, 5, and not the removed 2.
    // Its empty pattern is not zero, so a free slot cannot be recognised by zeros.
    const TpRecord& empty = db->m_Tp[5];
    EXPECT_EQ(empty.satId, 0xFF);
    EXPECT_EQ(empty.freq, 0xFFFF);
    EXPECT_EQ(empty.symbolRate, 0xFFFF);
    EXPECT_EQ(empty.polarH, 1u);
    EXPECT_EQ(empty.fec, 15u);
    EXPECT_EQ(empty.localFlag, 1u);
    EXPECT_EQ(empty.tpAux, 3u);
    EXPECT_VALID(*db);
}

// A check that refuses before any dialog: message and an untouched model.
struct SatRefusalCase {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup; without it a failing case would be
    // printed as raw bytes.
    friend void PrintTo(const SatRefusalCase& c, std::ostream* os) { *os << c.name; }
    // A factory and not a model, since a Database held by unique_ptr cannot be copied with the
    // parameter and each case needs a fresh one.
    std::function<std::unique_ptr<Database>()> model;
    std::function<Outcome(Database&)> run;
    Message message;
};

class SatRefusal : public ::testing::TestWithParam<SatRefusalCase> {};

TEST_P(SatRefusal, ShowsItsMessageAndChangesNothing) {
    auto db = GetParam().model();
    // Both images come from the same object, so the comparison covers unused slots and padding as
    // well as the fields in use.
    const auto before = test::Snapshot(*db);
    const Outcome out = GetParam().run(*db);
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0], GetParam().message);
    EXPECT_FALSE(out.changed);
    EXPECT_EQ(test::Snapshot(*db), before);
}

// Hotbird is row 1 with id 3, so mixing up row and id would give a wrong count. Three TV services
// and one radio service share its tuning record, which makes the 4 in the refusal message.
std::unique_ptr<Database> SatelliteWithChannels() {
    auto db = test::EmptyModel();
    AddSat(*db, 0, "Other");
    const int s = AddSat(*db, 3, "Hotbird");
    const int m = AddTuning(*db, AddTp(*db, s, 11000, 27500));
    for (int i = 0; i < 3; ++i) AddService(*db, kListTv, "tv", m);
    AddService(*db, kListRadio, "radio", m);
    return db;
}

std::unique_ptr<Database> FullSatelliteTable() {
    auto db = test::EmptyModel();
    for (int id = 0; id < kMaxSat; ++id) AddSat(*db, id, "S");
    return db;
}

// ADD_FAILURE records the failure and goes on, which a lambda returning bool needs, since the
// fatal ASSERT macros compile only in functions returning void. False then acts as Cancel and ends
// the command.
const auto kNeverShown = [](SatEditValues&) -> bool {
    ADD_FAILURE() << "the dialog must not open";
    return false;
};
const auto kNoTell = [](const Message&) {};

// Message texts are compared letter for letter, so their spelling is part of the expected result.
// Row 10 is the first one past ten satellites, whose rows are 0 to 9. Each case name becomes part
// of a test name, so it has to be unique.
INSTANTIATE_TEST_SUITE_P(
    Checks, SatRefusal,
    ::testing::Values(
        SatRefusalCase{"EditWithoutSelection", TenSatellites,
                       [](Database& db) { return EditSatellite(db, {}, kNeverShown, kNoTell); },
                       {"Select Satellite!", "ERROR"}},
        SatRefusalCase{"EditRowPastTheList", TenSatellites,
                       [](Database& db) { return EditSatellite(db, Rows({10}), kNeverShown, kNoTell); },
                       {"Select Satellite!", "ERROR"}},
        SatRefusalCase{"DeleteWithoutSelection", TenSatellites, [](Database& db) { return DeleteSatellite(db, {}, DefaultCharset()); },
                       {"Select Satellite!", "ERROR"}},
        SatRefusalCase{"AddToFullTable", FullSatelliteTable,
                       [](Database& db) { return AddSatellite(db, {}, kNeverShown, kNoTell); },
                       {"Satellite Momery full.", "ERROR"}},
        SatRefusalCase{"DeleteSatelliteWithChannels", SatelliteWithChannels,
                       [](Database& db) { return DeleteSatellite(db, Rows({1}), DefaultCharset()); },
                       {"This Satellite don't delete. Hotbird have 4 channel(s)", "Quendro"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CountSatelliteChannels, CountsBothTablesByTheTuningRecordsSatelliteId) {
    auto db = SatelliteWithChannels();
    EXPECT_EQ(CountSatelliteChannels(*db, 1), 4);
    EXPECT_EQ(CountSatelliteChannels(*db, 0), 0);
    db->m_Service[0].serviceTp = kNoServiceTp;  // a service without tuning data counts nowhere
    EXPECT_EQ(CountSatelliteChannels(*db, 1), 3);
}

struct AddCase {
    const char* name;
    friend void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }
    std::vector<int> existingIds;
    std::vector<int> selected;
    int slot;
    int id;
    std::vector<int> selectionAfter;
};

class AddSatelliteAt : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddSatelliteAt, InsertsInFrontOfTheSelectionWithTheLowestFreeId) {
    const AddCase& c = GetParam();
    auto db = test::EmptyModel();
    for (int id : c.existingIds) AddSat(*db, id, "S" + std::to_string(id));
    const int before = db->m_nSatCount;

    // The lowest selected row is the insertion point, or row 0 without a selection, and the
    // satellites from there on move down by one.
    const Outcome out = ApplyAddSatellite(*db, c.selected, Named("New"));

    EXPECT_TRUE(out.changed);
    EXPECT_EQ(db->m_nSatCount, before + 1);
    EXPECT_EQ(NameText(db->m_Sat[c.slot].name), "New");
    EXPECT_EQ(db->m_Sat[c.slot].id, c.id);
    EXPECT_EQ(db->m_Sat[c.slot].tpCount, 0);
    EXPECT_EQ(db->m_Sat[c.slot].opaque3, 0);
    // An empty list is still a value, meaning that nothing is to be selected. The ASSERT guards
    // the dereference below.
    ASSERT_TRUE(out.satSelection.has_value());
    EXPECT_EQ(*out.satSelection, c.selectionAfter);
    for (int r : c.selectionAfter) EXPECT_NE(db->m_Sat[r].id, c.id);  // the old satellite stays selected
    EXPECT_VALID(*db);
}

// With rows 4 and 1 selected, the new satellite takes row 1 and the old ones move to 5 and 2,
// reported in ascending order. The id is the lowest unused one and not the count: nine satellites
// lacking id 5 get 5, while 9 is already taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddSatelliteAt,
    ::testing::Values(AddCase{"EmptyModel", {}, {}, 0, 0, {}},
                      AddCase{"NoSelectionGoesToRowZero", {0, 1, 2}, {}, 0, 3, {}},
                      AddCase{"InFrontOfRowThree", {0, 1, 2, 3, 4}, {3}, 3, 5, {4}},
                      AddCase{"FirstOfSeveralSelected", {0, 1, 2, 3, 4}, {4, 1}, 1, 5, {2, 5}},
                      AddCase{"GapInIdsIsFilled", {0, 1, 2, 3, 4, 6, 7, 8, 9}, {8}, 8, 5, {9}},
                      AddCase{"IdsNeedNotFollowSlots", {9, 3, 0, 1, 2, 4}, {}, 0, 5, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddSatellite, AfterADeleteTheFreedIdIsTakenAgain) {
    auto db = TenSatellites();
    // Nine satellites remain with ids 0 to 4 and 6 to 9, which leaves 5 as the lowest free id; if
    // it were still marked as used, the new satellite would get 10.
    ASSERT_TRUE(DeleteSatellite(*db, Rows({5}), DefaultCharset()).changed);
    std::ignore = ApplyAddSatellite(*db, {}, Named("Again"));
    EXPECT_EQ(db->m_Sat[0].id, 5);
    EXPECT_VALID(*db);
}

TEST(AddSatellite, WritesTheWorkingCopyAndKeepsTheUnwrittenBitsOfTheSlot) {
    auto db = TenSatellites();
    db->m_Antenna[2].antAux2 = 1;  // moves to slot 3; slot 2 keeps its old bits
    SatEditValues v = Named("A name longer than fifteen");
    v.lnbFreqLow = 10750;
    v.lnbFreqHigh = 0;
    v.lnbPower = 1;
    v.tone22k = 1;
    v.switch012 = 1;
    v.diseqcMode = kDiseqcModePort;
    v.diseqcPort = 3;
    v.searchMode = 1;
    std::ignore = ApplyAddSatellite(*db, Rows({2}), v);

    const AntennaRecord& a = db->m_Antenna[2];
    // The name field holds 15 characters and a terminator: the 26 characters entered are cut after
    // the "t" and byte 15 stays zero.
    EXPECT_EQ(NameText(db->m_Sat[2].name), "A name longer t");
    EXPECT_EQ(db->m_Sat[2].name[15], 0);
    EXPECT_EQ(a.lnbFreqLow, 10750);
    EXPECT_EQ(a.lnbFreqHigh, 0);
    EXPECT_EQ(a.lnbPower, 1u);
    EXPECT_EQ(a.tone22k, 1u);
    EXPECT_EQ(a.switch012, 1u);
    EXPECT_EQ(a.diseqcMode, 2u);
    EXPECT_EQ(a.diseqcPort, 3u);
    EXPECT_EQ(a.searchMode, 1u);
    EXPECT_EQ(a.antAux2, 1u);
    EXPECT_EQ(db->m_Antenna[3].antAux2, 1u);
    EXPECT_EQ(NameText(db->m_Sat[3].name), "S2");
    EXPECT_VALID(*db);
}

TEST(EditSatellite, StoresNameAndAntennaButKeepsIdAndAntAux2) {
    auto db = TenSatellites();
    db->m_Antenna[4].antAux2 = 1;
    db->m_Antenna[4].antAux4 = 2;
    SatEditValues v = *SatEditValuesFor(*db, 4);
    v.name = "Twenty characters!!!";
    v.satId = 99;  // a working copy cannot move the satellite to another id
    v.lnbFreqLow = 5150;
    v.lnbFreqHigh = 0;
    v.tone22k = 1;

    const Outcome out = ApplyEditSatellite(*db, Rows({4}), v);

    EXPECT_TRUE(out.changed);
    EXPECT_TRUE(out.satListChanged);
    EXPECT_EQ(NameText(db->m_Sat[4].name), "Twenty characte");
    // m_Sat and m_Antenna share their index, so the antenna of row 4 must go on carrying id 4
    // despite the 99 in the working copy.
    EXPECT_EQ(db->m_Antenna[4].satId, 4u);
    EXPECT_EQ(db->m_Antenna[4].antAux2, 1u);
    EXPECT_EQ(db->m_Antenna[4].antAux4, 2u);
    EXPECT_EQ(db->m_Antenna[4].lnbFreqLow, 5150);
    EXPECT_EQ(db->m_Antenna[4].tone22k, 1u);
    EXPECT_VALID(*db);
}

// The dialog loop after "Satellite Name Invalid!": the dialog comes back in the
// mode it was opened in, with the values as entered, and OK stores those values.
// An emptied name in edit mode must not bring back the add-mode defaults.
TEST(EditSatellite, EmptiedNameComesBackInEditModeWithTheValuesAsEntered) {
    auto db = TenSatellites();
    db->m_Antenna[1].lnbFreqLow = 5150;
    db->m_Antenna[1].lnbFreqHigh = 0;
    db->m_Antenna[1].diseqcMode = kDiseqcModePort;
    db->m_Antenna[1].diseqcPort = 2;
    db->m_Antenna[1].lnbPower = 1;
    db->m_Antenna[1].tone22k = 1;
    db->m_Antenna[1].searchMode = 1;
    std::vector<std::string> captions;
    std::vector<Message> told;
    int shown = 0;
    // Stands in for the user: OpenSatDialog builds the view from v, the lambda changes it, and
    // AcceptSatDialog writes the choices and the frequency back to v. Returning true is OK, after
    // which EditSatellite checks the name and calls show again if it is empty.
    auto show = [&](SatEditValues& v) {
        SatDialogView view = OpenSatDialog(v);
        captions.push_back(view.caption);
        if (shown++ == 0) {
            v.name.clear();
            view.choices.switch012 = 1;  // a change the retry must keep
        } else {
            v.name = "Renamed";
        }
        // Values reach the next showing through v, so without this call the switch012 choice would
        // be lost with the local view.
        AcceptSatDialog(v, view.choices, static_cast<std::int32_t>(view.freqEntry));
        return true;
    };
    const Outcome out = EditSatellite(*db, Rows({1}), show, [&](const Message& m) { told.push_back(m); });

    // The name was empty when the dialog reopened, yet the caption must still be the edit one, so
    // the mode cannot be derived from an empty name.
    EXPECT_EQ(captions, (std::vector<std::string>{"Satellite Edit", "Satellite Edit"}));
    EXPECT_EQ(told, (std::vector<Message>{{"Satellite Name Invalid!", "ERROR"}}));
    EXPECT_TRUE(out.changed);
    const AntennaRecord& a = db->m_Antenna[1];
    EXPECT_EQ(NameText(db->m_Sat[1].name), "Renamed");
    EXPECT_EQ(a.lnbFreqLow, 5150);
    EXPECT_EQ(a.lnbFreqHigh, 0);
    EXPECT_EQ(a.diseqcMode, unsigned(kDiseqcModePort));
    EXPECT_EQ(a.diseqcPort, 2u);
    EXPECT_EQ(a.lnbPower, 1u);
    EXPECT_EQ(a.tone22k, 1u);
    EXPECT_EQ(a.switch012, 1u);
    EXPECT_EQ(a.searchMode, 1u);
    EXPECT_VALID(*db);
}

// Add mode keeps its caption on the retry, and the choices made before the refused
// OK instead of the add-mode defaults.
TEST(AddSatellite, EmptyNameRetryKeepsAddModeAndTheValuesAsEntered) {
    auto db = TenSatellites();
    std::vector<std::string> captions;
    std::vector<SatDialogChoices> shownChoices;
    int shown = 0;
    auto show = [&](SatEditValues& v) {
        SatDialogView view = OpenSatDialog(v);
        captions.push_back(view.caption);
        // Recorded before the lambda edits the view, so element 1 holds what the second showing
        // inherited from v.
        shownChoices.push_back(view.choices);
        std::int32_t freq = static_cast<std::int32_t>(view.freqEntry);
        // The first pass leaves the new satellite's name empty, which is what brings the refusal;
        // only the LNB choices and the frequency change.
        if (shown++ == 0) {
            view.choices.lnbType = kLnbItemStandard;
            view.choices.lnbPower = 1;
            freq = 10750;
        } else {
            v.name = "New";
        }
        AcceptSatDialog(v, view.choices, freq);
        return true;
    };
    const Outcome out = AddSatellite(*db, Rows({}), show, kNoTell);

    EXPECT_EQ(captions, (std::vector<std::string>{"Add New Satellite", "Add New Satellite"}));
    ASSERT_EQ(shownChoices.size(), 2u);
    EXPECT_EQ(shownChoices[1].lnbType, kLnbItemStandard);
    EXPECT_EQ(shownChoices[1].lnbPower, 1);
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(NameText(db->m_Sat[0].name), "New");
    EXPECT_EQ(db->m_Antenna[0].lnbFreqLow, 10750);
    EXPECT_EQ(db->m_Antenna[0].lnbFreqHigh, 0);
    EXPECT_EQ(db->m_Antenna[0].lnbPower, 1u);
    EXPECT_VALID(*db);
}

TEST(EditSatellite, CancelChangesNothing) {
    auto db = TenSatellites();
    const auto before = test::Snapshot(*db);
    const Outcome out = EditSatellite(*db, Rows({2}), [](SatEditValues&) { return false; }, kNoTell);
    EXPECT_FALSE(out.changed);
    EXPECT_TRUE(out.messages.empty());
    EXPECT_EQ(test::Snapshot(*db), before);
}

TEST(DeleteSatellite, TakesItsTransponderOutAndRenumbersTheOthers) {
    auto db = test::EmptyModel();
    AddSat(*db, 0, "Keep");
    AddSat(*db, 1, "Gone");
    // m_Tp 0..9; the deleted satellite owns 3 and 7.
    for (int k = 0; k < 10; ++k) AddTp(*db, k == 3 || k == 7 ? 1 : 0, 11000 + k, 27500);
    // The tuning record is built from m_Tp 0, which belongs to Keep. A channel on Gone would make
    // DeleteSatellite refuse.
    const int tuning = AddTuning(*db, 0);
    AddService(*db, kListTv, "on Keep", tuning);

    const Outcome out = DeleteSatellite(*db, Rows({1}), DefaultCharset());

    EXPECT_TRUE(out.changed);
    EXPECT_EQ(db->m_nSatCount, 1);
    EXPECT_EQ(db->m_nTpCount, 8);
    // Taking out 3 turns the old 7 into 6, so the second removal has to use the renumbered index
    // or the work has to go from the highest down.
    const std::vector<int> expected{0, 1, 2, 3, 4, 5, 6, 7};  // former 0 1 2 4 5 6 8 9
    EXPECT_EQ(std::vector<int>(db->m_Sat[0].tpIndex.begin(), db->m_Sat[0].tpIndex.begin() + 8), expected);
    EXPECT_EQ(db->m_Tp[3].freq, 11004);
    EXPECT_EQ(db->m_Tp[6].freq, 11008);
    EXPECT_EQ(db->m_SatIdUsed[1], 0);
    EXPECT_EQ(out.satSelection, std::vector<int>{});  // the last row went: nothing to select
    EXPECT_VALID(*db);
}

TEST(DeleteSatellite, FirstOfAFullTableShiftsEveryOtherAndFreesSlot127) {
    auto db = test::EmptyModel();
    for (int id = 0; id < kMaxSat; ++id) AddSat(*db, id, "S" + std::to_string(id));

    const Outcome out = DeleteSatellite(*db, Rows({0, 5}), DefaultCharset());

    EXPECT_EQ(db->m_nSatCount, 127);
    EXPECT_EQ(NameText(db->m_Sat[126].name), "S127");
    EXPECT_EQ(db->m_Antenna[126].satId, 127u);
    // The freed satellite row is filled with ones, so its tpCount reads 65535 and must not serve
    // as a loop bound, while the checked fields of the matching antenna slot are zero. Rows from
    // m_nSatCount on hold no satellite.
    EXPECT_EQ(db->m_Sat[127].id, 0xFF);
    EXPECT_EQ(db->m_Sat[127].tpCount, 0xFFFF);
    EXPECT_EQ(db->m_Sat[127].name[0], 0xFF);
    EXPECT_EQ(db->m_Antenna[127].inUse, 0u);
    EXPECT_EQ(db->m_Antenna[127].lnbFreqLow, 0);
    // Only the first selected satellite goes; row 0 now holds the next one and is selected.
    EXPECT_EQ(out.satSelection, (std::vector<int>{0, 4}));
    EXPECT_VALID(*db);
}

}  // namespace
}  // namespace korvel
