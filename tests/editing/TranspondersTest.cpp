// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Fixture.h"
#include "core/editing/Transponders.h"

namespace korvel {
namespace {

using test::AddSat;
using test::AddService;
using test::AddTp;
using test::AddTuning;
using test::Rows;

// Satellite A (row 0, id 2) with transponders at 11000, 11100, 11200, 11300 (m_Tp 0, 2, 4, 6)
// and satellite B (row 1, id 5) with 12000, 12100, 12200 (m_Tp 1, 3, 5).
std::unique_ptr<Database> TwoSatellites() {
    auto db = test::EmptyModel();
    AddSat(*db, 2, "Astra");
    AddSat(*db, 5, "Hotbird");
    // The two satellites' records alternate, so a row in a satellite's list differs from its m_Tp
    // slot: A's row 1 is slot 2. B stops at three, leaving row 3 to A alone.
    for (int x = 0; x < 4; ++x) {
        AddTp(*db, 0, 11000 + 100 * x, 27500);
        if (x < 3) AddTp(*db, 1, 12000 + 100 * x, 22000, 1);
    }
    return db;
}

// Reads the rows in list order through tpIndex, up to tpCount. The frequencies within each list of
// TwoSatellites differ, so the result shows which transponder stands where.
std::vector<int> RowFreqs(const Database& db, int satRow) {
    std::vector<int> f;
    for (int j = 0; j < db.m_Sat[satRow].tpCount; ++j) f.push_back(db.m_Tp[db.m_Sat[satRow].tpIndex[j]].freq);
    return f;
}

// Only polar and fec are narrowed here; freq and symbolRate are passed on as int, so tests can
// enter values outside the valid range.
TpEditValues Tp(int freq, int symbolRate, int polar = 0, int fec = kFecAuto) {
    TpEditValues v;
    v.freq = freq;
    v.symbolRate = symbolRate;
    v.polar = static_cast<std::uint8_t>(polar);
    v.fec = static_cast<std::uint8_t>(fec);
    return v;
}

struct RefusalCase {
    const char* name;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
    // Runs on the TwoSatellites model before the snapshot, so its own changes do not count as
    // changes by the command.
    std::function<void(Database&)> prepare;
    std::function<Outcome(Database&)> run;
    std::optional<Message> message;  // none: a silent stop
};

class TpRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(TpRefusal, ChangesNothing) {
    auto db = TwoSatellites();
    GetParam().prepare(*db);
    const auto before = test::Snapshot(*db);
    const Outcome out = GetParam().run(*db);
    if (GetParam().message) {
        ASSERT_EQ(out.messages.size(), 1u);
        EXPECT_EQ(out.messages[0], *GetParam().message);
    } else {
        EXPECT_TRUE(out.messages.empty());
    }
    EXPECT_FALSE(out.changed);
    EXPECT_EQ(test::Snapshot(*db), before);
}

const auto kNoDialog = [](TpEditValues&) -> bool {
    ADD_FAILURE() << "the dialog must not open";
    return false;
};
const auto kNoTell = [](const Message&) {};
const auto kNothing = [](Database&) {};

// EditRowOfAnotherSatellitesList asks B for row 3, which exists only in A's list. Raising
// m_nTpCount alone is enough for the model-wide limit, as the command has to refuse before it
// touches a record. Filling B to 200 leaves 204 records in all, so there only the per-satellite
// limit applies. A satellite without transponders stops silently, before the missing transponder
// selection could raise a message.
INSTANTIATE_TEST_SUITE_P(
    Checks, TpRefusal,
    ::testing::Values(
        RefusalCase{"EditWithoutSatellite", kNothing,
                    [](Database& db) { return EditTransponder(db, {}, Rows({0}), kNoDialog, kNoTell); },
                    Message{"Satellite Error.", "ERROR"}},
        RefusalCase{"EditWithoutTransponder", kNothing,
                    [](Database& db) { return EditTransponder(db, Rows({0}), {}, kNoDialog, kNoTell); },
                    std::nullopt},
        RefusalCase{"EditRowOfAnotherSatellitesList", kNothing,
                    [](Database& db) { return EditTransponder(db, Rows({1}), Rows({3}), kNoDialog, kNoTell); },
                    std::nullopt},
        RefusalCase{"AddWithoutSatellite", kNothing,
                    [](Database& db) { return AddTransponder(db, {}, {}, kNoDialog, kNoTell); },
                    Message{"Select Satellite", "ERROR"}},
        RefusalCase{"AddWith3072InTheModel", [](Database& db) { db.m_nTpCount = kMaxTp; },
                    [](Database& db) { return AddTransponder(db, Rows({0}), {}, kNoDialog, kNoTell); },
                    Message{"Memory Full", "WARNNING"}},
        RefusalCase{"AddTo200InTheSatellite",
                    [](Database& db) {
                        while (db.m_Sat[1].tpCount < kMaxTpPerSat) AddTp(db, 1, 10000, 27500);
                    },
                    [](Database& db) { return AddTransponder(db, Rows({1}), {}, kNoDialog, kNoTell); },
                    Message{"Memory Full", "WARNNING"}},
        RefusalCase{"DeleteWithoutSatellite", kNothing,
                    [](Database& db) { return DeleteTransponders(db, {}, Rows({0})); },
                    Message{"Select Satellite", "ERROR"}},
        RefusalCase{"DeleteFromSatelliteWithoutTransponders", [](Database& db) { AddSat(db, 9, "Empty"); },
                    [](Database& db) { return DeleteTransponders(db, Rows({2}), {}); }, std::nullopt},
        RefusalCase{"DeleteWithoutTransponder", kNothing,
                    [](Database& db) { return DeleteTransponders(db, Rows({0}), {}); },
                    Message{"Select TP", "ERROR"}}),
    [](const auto& info) { return std::string(info.param.name); });

// fecAfter is what ValidateTransponder must leave in the working copy, since it may change the
// values it checks; no message means that the values are accepted.
struct ValidateCase {
    const char* name;
    friend void PrintTo(const ValidateCase& c, std::ostream* os) { *os << c.name; }
    TpEditValues values;
    std::optional<std::string> message;
    int fecAfter;
};

class TpValidation : public ::testing::TestWithParam<ValidateCase> {};

// The first failing test ends the check, so only a FEC failure resets fec to automatic: a symbol
// rate of 0 with fec 9 reports the symbol rate and leaves the 9.
TEST_P(TpValidation, TestsFrequencySymbolRateFecInOrder) {
    TpEditValues v = GetParam().values;
    const std::optional<Message> m = ValidateTransponder(v);
    if (GetParam().message) {
        ASSERT_TRUE(m.has_value());
        EXPECT_EQ(m->text, *GetParam().message);
        EXPECT_EQ(m->caption, "ERROR");
    } else {
        EXPECT_FALSE(m.has_value()) << m->text;
    }
    EXPECT_EQ(v.fec, GetParam().fecAfter);
}

// Frequency may be 1 to 65000 and symbol rate 1 to 45000, both ends included. 70000 cut to 16 bits
// would be 4464 and pass, so the range has to be tested before the value is narrowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, TpValidation,
    ::testing::Values(ValidateCase{"UpperBounds", Tp(65000, 45000), std::nullopt, 6},
                      ValidateCase{"LowerBounds", Tp(1, 1, 1, 0), std::nullopt, 0},
                      ValidateCase{"NewDialogUntouched", Tp(0, 0), "Invalid Data! Check Frequency", 6},
                      ValidateCase{"Frequency65001", Tp(65001, 27500), "Invalid Data! Check Frequency", 6},
                      ValidateCase{"FrequencyNegative", Tp(-11000, 27500), "Invalid Data! Check Frequency", 6},
                      ValidateCase{"Frequency70000", Tp(70000, 27500), "Invalid Data! Check Frequency", 6},
                      ValidateCase{"SymbolRate45001", Tp(11000, 45001), "Invalid Data! Check SymbolRate", 6},
                      ValidateCase{"SymbolRateZero", Tp(11000, 0, 0, 9), "Invalid Data! Check SymbolRate", 9},
                      ValidateCase{"FecWithoutItemIsReset", Tp(11000, 27500, 0, kTpNoItem), "Invalid Data! Check FEC", 6},
                      ValidateCase{"Fec7", Tp(11000, 27500, 0, 7), "Invalid Data! Check FEC", 6}),
    [](const auto& info) { return std::string(info.param.name); });

struct AddRowCase {
    const char* name;
    friend void PrintTo(const AddRowCase& c, std::ostream* os) { *os << c.name; }
    std::vector<int> tpRows;
    std::vector<int> freqs;
    std::vector<int> selectionAfter;
};

class AddTransponderAt : public ::testing::TestWithParam<AddRowCase> {};

TEST_P(AddTransponderAt, TakesTheNextSlotAndStandsInFrontOfTheSelection) {
    auto db = TwoSatellites();
    // The seven existing records occupy m_Tp 0 to 6, so the new one is stored in slot 7 whatever
    // row it shows in; only A's index list is shifted.
    const Outcome out = ApplyAddTransponder(*db, Rows({0}), GetParam().tpRows, Tp(10714, 22000, 1, 2));

    EXPECT_TRUE(out.changed);
    EXPECT_TRUE(out.satListChanged);  // the count cell
    EXPECT_EQ(db->m_nTpCount, 8);
    const TpRecord& t = db->m_Tp[7];
    EXPECT_EQ(t.freq, 10714);
    EXPECT_EQ(t.symbolRate, 22000);
    EXPECT_EQ(t.polarH, 1u);
    EXPECT_EQ(t.fec, 2u);
    EXPECT_EQ(t.satId, 2);
    EXPECT_EQ(t.localFlag, 0u);
    EXPECT_EQ(RowFreqs(*db, 0), GetParam().freqs);
    EXPECT_EQ(out.tpSelection, GetParam().selectionAfter);
    EXPECT_VALID(*db);
}

// With rows 3 and 1 selected the insertion point is the lower one, 1; the old rows move to 4 and 2
// and are reported in ascending order.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddTransponderAt,
    ::testing::Values(AddRowCase{"NoSelection", {}, {10714, 11000, 11100, 11200, 11300}, {}},
                      AddRowCase{"RowTwo", {2}, {11000, 11100, 10714, 11200, 11300}, {3}},
                      AddRowCase{"LastRow", {3, 1}, {11000, 10714, 11100, 11200, 11300}, {2, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddTransponder, FecFailureShowsTheDialogAgainWithAuto) {
    auto db = TwoSatellites();
    std::vector<TpEditValues> shown;
    std::vector<Message> told;
    auto show = [&](TpEditValues& v) {
        // Stores a copy as the dialog opens, before the lambda edits v, so shown[1] is what the
        // retry was given.
        shown.push_back(v);
        if (shown.size() == 1) {
            // Assigning a whole new TpEditValues also wipes satName, which is why it is set again.
            // The second call changes nothing: the fec reset by the refused check is now valid and
            // is accepted.
            v = Tp(10714, 22000, 1, kTpNoItem);
            v.satName = "Astra";
        }
        return true;
    };
    const Outcome out = AddTransponder(*db, Rows({0}), {}, show, [&](const Message& m) { told.push_back(m); });

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(TpDialogCaption(shown[0]), "TP New - Astra");
    EXPECT_EQ(shown[0].fec, kFecAuto);
    EXPECT_EQ(shown[1].freq, 10714);  // as entered
    EXPECT_EQ(shown[1].fec, kFecAuto);
    EXPECT_EQ(told, (std::vector<Message>{{"Invalid Data! Check FEC", "ERROR"}}));
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(db->m_Tp[db->m_Sat[0].tpIndex[0]].fec, 6u);
    EXPECT_VALID(*db);
}

TEST(EditTransponder, StoresTheFourValuesOnlyAndLeavesTuningRecordsAlone) {
    auto db = TwoSatellites();
    // Takes its values from m_Tp 3, which is B's row 1 at 12100.
    const int tuning = AddTuning(*db, 3);
    AddService(*db, kListTv, "ch", tuning);
    db->m_Tp[3].tpAux = 2;
    int shown = 0;
    auto show = [&](TpEditValues& v) {
        ++shown;
        EXPECT_EQ(TpDialogCaption(v), "TP Edit - Hotbird");
        EXPECT_EQ(v.freq, 12100);
        v = Tp(12188, 27500, 0, 3);
        return true;
    };
    const Outcome out = EditTransponder(*db, Rows({1}), Rows({1}), show, kNoTell);

    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(db->m_Tp[3].freq, 12188);
    EXPECT_EQ(db->m_Tp[3].symbolRate, 27500);
    EXPECT_EQ(db->m_Tp[3].polarH, 0u);
    EXPECT_EQ(db->m_Tp[3].fec, 3u);
    EXPECT_EQ(db->m_Tp[3].satId, 5);
    EXPECT_EQ(db->m_Tp[3].tpAux, 2u);
    // The tuning record holds its own values, so editing the transponder does not retune existing
    // channels. CountTransponderChannels compares values, so it would no longer match this channel
    // to m_Tp 3.
    EXPECT_EQ(db->m_ServiceTp[tuning].freq, 12100);
    EXPECT_VALID(*db);
}

TEST(EditTransponder, CancelChangesNothing) {
    auto db = TwoSatellites();
    const auto before = test::Snapshot(*db);
    const Outcome out = EditTransponder(*db, Rows({0}), Rows({0}), [](TpEditValues&) { return false; }, kNoTell);
    EXPECT_FALSE(out.changed);
    EXPECT_EQ(test::Snapshot(*db), before);
}

TEST(CountTransponderChannels, MatchesFrequencySymbolRateAndPolarisationOnAnySatellite) {
    auto db = TwoSatellites();
    const int onB = AddTp(*db, 1, 11100, 27500, 0);  // same values as A's row 1 (m_Tp 2)
    AddService(*db, kListRadio, "on B", AddTuning(*db, onB));
    // The argument is an m_Tp slot. Slot 2 belongs to A, but the service tuned through B counts
    // for it, because the satellite is not compared; changing the polarisation alone ends the
    // match.
    EXPECT_EQ(CountTransponderChannels(*db, 2), 1);
    EXPECT_EQ(CountTransponderChannels(*db, 0), 0);
    db->m_Tp[2].polarH = 1;
    EXPECT_EQ(CountTransponderChannels(*db, 2), 0);
}

// Rows 0, 1 and 3 of A are selected and row 1 has a channel through satellite B's
// transponder with the same values: row 0 goes, the message names row 1's count,
// rows 1 and 3 stay (now 0 and 2) and stay selected.
TEST(DeleteTransponders, StopsAtTheFirstRowWithChannelsAndKeepsWhatWentBefore) {
    auto db = TwoSatellites();
    const int onB = AddTp(*db, 1, 11100, 27500, 0);
    const int tuning = AddTuning(*db, onB);
    AddService(*db, kListTv, "one", tuning);
    AddService(*db, kListTv, "two", tuning);

    // The rows arrive unsorted and are worked in ascending order. Row 0 goes, 11100 moves up to
    // row 0 and blocks with two channels, and 11300, never tried, ends at row 2.
    const Outcome out = DeleteTransponders(*db, Rows({0}), Rows({3, 0, 1}));

    EXPECT_EQ(out.messages, (std::vector<Message>{{"This Transponder don't delete. It has 2 channel(s)", "Quendro"}}));
    // A stop part-way gives both a message and a change, so a caller that sees a message must
    // still refresh its lists.
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(out.doneCount, 1);  // of the three asked for
    EXPECT_TRUE(out.satListChanged);
    EXPECT_EQ(RowFreqs(*db, 0), (std::vector<int>{11100, 11200, 11300}));
    EXPECT_EQ(out.tpSelection, (std::vector<int>{0, 2}));
    EXPECT_EQ(RowFreqs(*db, 1), (std::vector<int>{12000, 12100, 12200, 11100}));
    EXPECT_VALID(*db);
}

TEST(DeleteTransponders, SelectsTheRowThatTookTheLastDeletedPlace) {
    auto db = TwoSatellites();
    // Row 2 was the last one deleted, and with row 0 gone before it its place is now 1, where
    // 11300 has moved up; that row gets selected.
    const Outcome out = DeleteTransponders(*db, Rows({0}), Rows({0, 2}));
    EXPECT_TRUE(out.messages.empty());
    EXPECT_EQ(out.doneCount, 2);
    EXPECT_EQ(RowFreqs(*db, 0), (std::vector<int>{11100, 11300}));
    EXPECT_EQ(out.tpSelection, std::vector<int>{1});
    EXPECT_EQ(db->m_nTpCount, 5);
    EXPECT_VALID(*db);

    // Row 1 is the end of the remaining list, so no row moves into its place and the selection is
    // empty instead of falling back to row 0.
    const Outcome last = DeleteTransponders(*db, Rows({0}), Rows({1}));
    EXPECT_EQ(last.tpSelection, std::vector<int>{});  // the last row went
    EXPECT_EQ(RowFreqs(*db, 0), std::vector<int>{11100});
    EXPECT_EQ(RowFreqs(*db, 1), (std::vector<int>{12000, 12100, 12200}));
    EXPECT_VALID(*db);
}

}  // namespace
}  // namespace korvel
