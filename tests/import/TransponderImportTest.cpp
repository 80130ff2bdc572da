// SPDX-License-Identifier: GPL-3.0-or-later
// Importing one satellite of tuning data: into a new satellite with the settings
// Satellite > Add gives, or merged into the selected one with the 2 MHz rule; the
// limits, the counts message, and channels left as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ModelBuilder.h"
#include "core/AppInfo.h"
#include "core/Invariants.h"
#include "core/editing/Satellites.h"
#include "core/import/TransponderImport.h"

using namespace korvel;
using korvel::test::ModelBuilder;

namespace {

// Takes MHz and kS/s, the units of the record. Any polarisation letter other than H means
// vertical, and the source line number is left at 0.
ImportedTransponder Tp(int freq, char polar, int rate, int fec = kFecAuto, bool s2 = false) {
    return {freq, polar == 'H' ? 1 : 0, rate, fec, s2, 0};
}

// The position stays at 130, 13.0E in tenths of a degree, whatever name is passed.
ImportedSatellite Source(std::vector<ImportedTransponder> tps, std::string name = "Hotbird 13.0E") {
    return {std::move(name), 130, std::move(tps)};
}

// "freq/P/rate/fec" of each row of satellite row s, in row order.
std::vector<std::string> Rows(const Database& db, int s) {
    std::vector<std::string> rows;
    const SatRecord& sat = db.m_Sat[s];
    for (int j = 0; j < sat.tpCount; ++j) {
        // Follows tpIndex, so the strings show the order the satellite keeps and not where the
        // records lie in m_Tp.
        const TpRecord& t = db.m_Tp[sat.tpIndex[j]];
        rows.push_back(std::to_string(t.freq) + (t.polarH ? "/H/" : "/V/") + std::to_string(t.symbolRate) + "/" +
                       std::to_string(t.fec));
    }
    return rows;
}

// A satellite "Astra" (row 0) with 10800 V and 11500 V, each 27500 and FEC 3/4,
// and a channel on 10800; a second satellite "Thor" (row 1).
ModelBuilder MergeModel() {
    // The merge tests depend on these exact values: an incoming transponder counts as unchanged
    // only if its rate and FEC equal the ones set here.
    ModelBuilder b;
    b.AddSat(1, "Astra", {10800, 11500});
    b.AddSat(2, "Thor", {});
    // Astra is added first and Thor has no transponders, so records 0 and 1 of m_Tp are Astra's
    // two.
    for (int k = 0; k < 2; ++k) {
        b.db->m_Tp[k].symbolRate = 27500;
        b.db->m_Tp[k].fec = 2;
        b.db->m_Tp[k].polarH = 0;
    }
    // The channel's tuning repeats the values of the 10800 transponder, which lets a test see
    // whether a merge that changes the transponder leaves the channel alone.
    b.AddChannel(kListTv, "A", b.AddTuning(10800, 27500, false, 1, 2));
    return b;
}

TEST(ImportNewSatellite, TakesAddsSettingsAndTheTranspondersInFrequencyOrder) {
    ModelBuilder b = MergeModel();
    Database& db = *b.db;
    // The entries are unsorted, two share 10719 MHz with different polarisation, and one is
    // DVB-S2, so sorting, the polarisation rule and skipping are all tested in one import.
    const ImportedSatellite source = Source(
        {Tp(12000, 'V', 27500, 2), Tp(10719, 'H', 22000, 0), Tp(10719, 'V', 29900, 5), Tp(11000, 'H', 30000, 6, true)},
        "Eutelsat 10A 10.0E");
    const ImportResult r = ImportTransponders(db, std::vector<int>{1}, source, ImportRequest{});
    EXPECT_EQ(FindInvariantViolation(db), "");
    // The counts are, in order, added, updated, unchanged, skipped DVB-S2, ignored duplicates and
    // not added, followed by the limit that was hit.
    EXPECT_EQ(r.counts, (ImportCounts{3, 0, 0, 1, 0, 0, ImportLimit::None}));
    ASSERT_EQ(r.outcome.messages.size(), 1u);
    EXPECT_EQ(r.outcome.messages[0], (Message{"Added 3, updated 0, unchanged 0, skipped 1 DVB-S2", kAppTitle}));
    EXPECT_TRUE(r.outcome.changed);
    // Row 1 was Thor before the import. The selection keeps the number 1, which now means the new
    // satellite, while Thor has moved to row 2.
    EXPECT_EQ(r.outcome.satSelection, std::vector<int>{1});

    // Where Satellite > Add puts a satellite: in front of the selected one.
    ASSERT_EQ(db.m_nSatCount, 3);
    EXPECT_EQ(NameText(db.m_Sat[1].name), "Eutelsat 10A 10");
    EXPECT_EQ(NameText(db.m_Sat[2].name), "Thor");
    // At 10719 MHz the vertical row comes before the horizontal one although the data lists H
    // first, so polarisation decides between equal frequencies.
    EXPECT_EQ(Rows(db, 1), (std::vector<std::string>{"10719/V/29900/5", "10719/H/22000/0", "12000/V/27500/2"}));

    // The same antenna record as Add with the name typed and OK pressed.
    ModelBuilder plain = MergeModel();
    // The callback plays the user: it opens the dialog values, accepts them with the universal
    // LNB, sets the name and returns true for OK. The resulting antenna record is what the import
    // has to match.
    const Outcome byAdd = AddSatellite(
        *plain.db, std::vector<int>{1},
        [](SatEditValues& v) {
            OpenSatDialog(v);
            AcceptSatDialog(v, SatDialogChoices{}, kUniversalLnbLow);
            v.name = "Eutelsat 10A 10.0E";
            return true;
        },
        [](const Message&) {});
    ASSERT_TRUE(byAdd.changed);
    // Comparing the whole record byte for byte also catches a setting that the single checks below
    // do not name.
    EXPECT_EQ(std::memcmp(&plain.db->m_Antenna[1], &db.m_Antenna[1], sizeof(AntennaRecord)), 0);
    EXPECT_EQ(db.m_Antenna[1].lnbFreqLow, 9750);
    EXPECT_EQ(db.m_Antenna[1].lnbFreqHigh, 10600);
    EXPECT_EQ(db.m_Antenna[1].diseqcMode, static_cast<unsigned>(kDiseqcModeAuto));
}

TEST(ImportNewSatellite, IncludesDvbS2OnRequestAndMakesNoEmptySatellite) {
    ModelBuilder b = MergeModel();
    const ImportedSatellite onlyS2 = Source({Tp(11000, 'H', 30000, 6, true)});
    // The encoded image is the reference for "nothing changed": if an empty satellite were left
    // behind, the images would differ.
    const auto before = test::EncodedImage(*b.db);
    ImportResult r = ImportTransponders(*b.db, {}, onlyS2, ImportRequest{});
    EXPECT_FALSE(r.outcome.changed);
    EXPECT_EQ(r.outcome.messages[0].text, "Added 0, updated 0, unchanged 0, skipped 1 DVB-S2");
    EXPECT_EQ(test::EncodedImage(*b.db), before);

    // The first flag asks for a merge, the second includes DVB-S2. With both false, as above, the
    // only entry is skipped and no satellite is made.
    r = ImportTransponders(*b.db, {}, onlyS2, ImportRequest{false, true});
    EXPECT_TRUE(r.outcome.changed);
    EXPECT_EQ(r.outcome.messages[0].text, "Added 1, updated 0, unchanged 0, skipped 0 DVB-S2");
    EXPECT_EQ(NameText(b.db->m_Sat[0].name), "Hotbird 13.0E");
    EXPECT_EQ(Rows(*b.db, 0), std::vector<std::string>{"11000/H/30000/6"});
    EXPECT_EQ(FindInvariantViolation(*b.db), "");
}

// One incoming transponder merged into Astra of MergeModel, with the counts and rows expected from
// it.
struct MergeCase {
    const char* name;
    ImportedTransponder incoming;
    ImportCounts counts;
    std::vector<std::string> rows;  // Astra's rows after the merge
};

class ImportMerge : public ::testing::TestWithParam<MergeCase> {};

// Runs once for each MergeCase on a fresh model, with Astra in row 0 selected. Besides counts and
// rows it checks what a merge must leave alone: the number of satellites, the channels and their
// tuning records.
TEST_P(ImportMerge, SamePolarisationWithin2MHzIsTheSameTransponder) {
    const MergeCase& c = GetParam();
    ModelBuilder b = MergeModel();
    Database& db = *b.db;
    const auto tuningBefore = db.m_ServiceTp;
    const auto servicesBefore = db.m_Service;
    const ImportResult r = ImportTransponders(db, std::vector<int>{0}, Source({c.incoming}), ImportRequest{true, false});
    EXPECT_EQ(r.counts, c.counts);
    EXPECT_EQ(Rows(db, 0), c.rows);
    // The list counts as changed only if something was added or updated; unchanged and skipped
    // entries do not make it so.
    EXPECT_EQ(r.outcome.changed, c.counts.added + c.counts.updated > 0);
    EXPECT_EQ(FindInvariantViolation(db), "");
    EXPECT_EQ(db.m_nSatCount, 2);
    // Channels and their tuning records stay as they were.
    EXPECT_EQ(std::memcmp(&tuningBefore, &db.m_ServiceTp, sizeof tuningBefore), 0);
    EXPECT_EQ(std::memcmp(&servicesBefore, &db.m_Service, sizeof servicesBefore), 0);
}

// The limit is inclusive: 10802 matches 10800, while 10803 is a new row. A match takes over rate
// and FEC but keeps the stored frequency, so 10798 with rate 22000 gives 10800/V/22000/2. The last
// argument makes the name field part of the test name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Tolerance, ImportMerge,
    ::testing::Values(
        MergeCase{"same", Tp(10800, 'V', 27500, 2), {0, 0, 1, 0, 0, 0, ImportLimit::None},
                  {"10800/V/27500/2", "11500/V/27500/2"}},
        MergeCase{"two_above_same_values", Tp(10802, 'V', 27500, 2), {0, 0, 1, 0, 0, 0, ImportLimit::None},
                  {"10800/V/27500/2", "11500/V/27500/2"}},
        MergeCase{"two_below_other_rate", Tp(10798, 'V', 22000, 2), {0, 1, 0, 0, 0, 0, ImportLimit::None},
                  {"10800/V/22000/2", "11500/V/27500/2"}},
        MergeCase{"other_fec", Tp(11501, 'V', 27500, 6), {0, 1, 0, 0, 0, 0, ImportLimit::None},
                  {"10800/V/27500/2", "11500/V/27500/6"}},
        MergeCase{"three_away_is_new", Tp(10803, 'V', 27500, 2), {1, 0, 0, 0, 0, 0, ImportLimit::None},
                  {"10800/V/27500/2", "10803/V/27500/2", "11500/V/27500/2"}},
        MergeCase{"other_polarisation_is_new", Tp(10800, 'H', 27500, 2), {1, 0, 0, 0, 0, 0, ImportLimit::None},
                  {"10800/V/27500/2", "10800/H/27500/2", "11500/V/27500/2"}},
        MergeCase{"below_all", Tp(10700, 'H', 1000, 0), {1, 0, 0, 0, 0, 0, ImportLimit::None},
                  {"10700/H/1000/0", "10800/V/27500/2", "11500/V/27500/2"}},
        MergeCase{"above_all", Tp(12700, 'V', 1000, 0), {1, 0, 0, 0, 0, 0, ImportLimit::None},
                  {"10800/V/27500/2", "11500/V/27500/2", "12700/V/1000/0"}},
        MergeCase{"dvbs2_skipped", Tp(12700, 'V', 1000, 0, true), {0, 0, 0, 1, 0, 0, ImportLimit::None},
                  {"10800/V/27500/2", "11500/V/27500/2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImportMerge, NearestMatchWinsAndDataDuplicatesAreIgnored) {
    ModelBuilder b = MergeModel();
    Database& db = *b.db;
    // 11499 is nearer to 11500 than to nothing; 11501 comes within 2 MHz of 11499
    // in the same data and is ignored; 10801 H does not match 10800 V.
    const ImportedSatellite source =
        Source({Tp(11499, 'V', 30000, 2), Tp(11501, 'V', 1000, 2), Tp(10801, 'H', 27500, 2), Tp(10800, 'H', 5, 2)});
    ImportResult r = ImportTransponders(db, std::vector<int>{0}, source, ImportRequest{true, false});
    // 10801 H is the one added, 11500 takes the rate 30000 from 11499 and is the one updated, and
    // two entries are ignored.
    EXPECT_EQ(r.counts, (ImportCounts{1, 1, 0, 0, 2, 0, ImportLimit::None}));
    EXPECT_EQ(r.outcome.messages[0].text, "Added 1, updated 1, unchanged 0, skipped 0 DVB-S2, ignored 2 within 2 MHz "
                                          "of another");
    EXPECT_EQ(Rows(db, 0), (std::vector<std::string>{"10800/V/27500/2", "10801/H/27500/2", "11500/V/30000/2"}));

    // The same data again changes nothing.
    r = ImportTransponders(db, std::vector<int>{0}, source, ImportRequest{true, false});
    // The entry at 11499 now finds 11500 with rate 30000 already and 10801 H finds itself, so both
    // are unchanged. The two duplicates are counted again, as they are judged within the data.
    EXPECT_EQ(r.counts, (ImportCounts{0, 0, 2, 0, 2, 0, ImportLimit::None}));
    EXPECT_FALSE(r.outcome.changed);
}

TEST(ImportMerge, WithoutASelectedSatelliteIsRefused) {
    ModelBuilder b = MergeModel();
    const auto before = test::EncodedImage(*b.db);
    // The model has two satellites, so row 7 does not exist; such a selection is refused like an
    // empty one, and the merge does not fall back to making a new satellite.
    const ImportResult r = ImportTransponders(*b.db, std::vector<int>{7}, Source({Tp(12000, 'V', 1)}),
                                              ImportRequest{true, false});
    EXPECT_EQ(r.outcome.messages, (std::vector<Message>{{"Select Satellite!", kCaptionError}}));
    EXPECT_FALSE(r.outcome.changed);
    EXPECT_EQ(test::EncodedImage(*b.db), before);
    // The preview reports the refusal as well, even when the data holds no transponders.
    EXPECT_TRUE(PreviewImport(*b.db, {}, Source({}), ImportRequest{true, false}).refusal.has_value());
}

// Steps of 5 MHz are wider than the 2 MHz rule, so no entry is ignored as a duplicate of its
// neighbour. The FEC is the default kFecAuto, which shows as 6 in the rows.
std::vector<ImportedTransponder> Ascending(int count, int from = 10700) {
    std::vector<ImportedTransponder> tps;
    for (int i = 0; i < count; ++i) tps.push_back(Tp(from + 5 * i, 'V', 27500));
    return tps;
}

TEST(ImportLimits, AddsWhatFitsInFrequencyOrderAndSaysWhatDidNot) {
    // 198 transponders in Astra: 2 more fit, the lowest frequencies.
    ModelBuilder b = MergeModel();
    Database& db = *b.db;
    // Astra's own 2 and these 196 make 198, from 13000 up to 13975 MHz, clear of the frequencies
    // imported below.
    for (int i = 0; i < 196; ++i) test::AddTp(db, 0, 13000 + 5 * i, 27500);
    ImportedSatellite source = Source(Ascending(5, 12000));
    // Reversed, the lowest frequencies come last in the data, so taking the first two entries as
    // listed would give the wrong rows.
    std::reverse(source.transponders.begin(), source.transponders.end());
    // The preview has to run before the import, which changes the list. Its counts must be those
    // the import then reports.
    const ImportPreview preview = PreviewImport(db, std::vector<int>{0}, source, ImportRequest{true, false});
    ImportResult r = ImportTransponders(db, std::vector<int>{0}, source, ImportRequest{true, false});
    EXPECT_EQ(preview.counts, r.counts);
    // Of 12000 to 12020 MHz, 12000 and 12005 fill the satellite to 200, and the other three are
    // counted as not added.
    EXPECT_EQ(r.counts, (ImportCounts{2, 0, 0, 0, 0, 3, ImportLimit::PerSatellite}));
    EXPECT_EQ(r.outcome.messages[0].text,
              "Added 2, updated 0, unchanged 0, skipped 0 DVB-S2; 3 not added: a satellite holds at most 200 "
              "transponders");
    EXPECT_EQ(db.m_Sat[0].tpCount, 200);
    EXPECT_EQ(Rows(db, 0)[2], "12000/V/27500/6");
    EXPECT_EQ(Rows(db, 0)[3], "12005/V/27500/6");
    EXPECT_EQ(FindInvariantViolation(db), "");

    // Full: nothing is added, and nothing changes.
    r = ImportTransponders(db, std::vector<int>{0}, Source(Ascending(1, 14500)), ImportRequest{true, false});
    // 14500 MHz matches no stored transponder, so it would need a new row, and a full satellite
    // has none.
    EXPECT_FALSE(r.outcome.changed);
    EXPECT_EQ(r.counts.notAdded, 1);
}

TEST(ImportLimits, KeepsTheWholeListsLimits) {
    // 3,070 transponders in 16 satellites: a new satellite gets 2 of 4.
    ModelBuilder b;
    Database& db = *b.db;
    for (int s = 0; s < 16; ++s) {
        test::AddSat(db, s, "S" + std::to_string(s));
        // 15 times 192 plus 190 is 3070. Each satellite stays below 200, so the limit reached is
        // that of the whole list and not that of one satellite.
        for (int i = 0; i < (s < 15 ? 192 : 190); ++i) test::AddTp(db, s, 10700 + i, 27500);
    }
    ASSERT_EQ(db.m_nTpCount, 3070);
    ImportResult r = ImportTransponders(db, {}, Source(Ascending(4)), ImportRequest{});
    // Only 2 of the 3072 places are free. The new satellite is still made, with the two lowest
    // frequencies the data offers room for.
    EXPECT_EQ(r.counts, (ImportCounts{2, 0, 0, 0, 0, 2, ImportLimit::AllTransponders}));
    EXPECT_TRUE(r.outcome.messages[0].text.ends_with("; 2 not added: the list holds at most 3072 transponders"));
    EXPECT_EQ(db.m_nTpCount, kMaxTp);
    EXPECT_EQ(FindInvariantViolation(db), "");

    // 128 satellites: no new one.
    ModelBuilder full;
    for (int s = 0; s < kMaxSat; ++s) test::AddSat(*full.db, s, "S" + std::to_string(s));
    const auto before = test::EncodedImage(*full.db);
    r = ImportTransponders(*full.db, {}, Source(Ascending(3)), ImportRequest{});
    // Without a satellite to hold them none of the three can be added, so all count as not added,
    // and the limit named is that of satellites although there is room for transponders.
    EXPECT_EQ(r.counts, (ImportCounts{0, 0, 0, 0, 0, 3, ImportLimit::Satellites}));
    EXPECT_EQ(r.outcome.messages[0].text,
              "Added 0, updated 0, unchanged 0, skipped 0 DVB-S2; 3 not added: the list holds at most 128 satellites");
    EXPECT_FALSE(r.outcome.changed);
    EXPECT_EQ(test::EncodedImage(*full.db), before);
}

TEST(ImportName, IsTheDataNameCutTo15Bytes) {
    EXPECT_EQ(ImportedSatelliteName(Source({}, "Hotbird 13.0E")), "Hotbird 13.0E");
    // "Eutelsat 10A 10" is exactly 15 bytes, so ".0E" is cut off. The 13 bytes of "Hotbird 13.0E"
    // fit whole, and an empty name stays empty.
    EXPECT_EQ(ImportedSatelliteName(Source({}, "Eutelsat 10A 10.0E")), "Eutelsat 10A 10");
    EXPECT_EQ(ImportedSatelliteName(Source({}, "")), "");
}

}  // namespace
