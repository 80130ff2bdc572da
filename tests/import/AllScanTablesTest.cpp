// SPDX-License-Identifier: GPL-3.0-or-later
// Every scan table of the dtv-scan-tables package, imported one after another
// into an empty list: each reads (or is refused whole, naming the line), the
// model keeps its rules after each, and the
// imports stop cleanly at the limits with the message. Skipped without the package.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ModelBuilder.h"
#include "core/ImageCodec.h"
#include "core/Invariants.h"
#include "core/import/TransponderImport.h"

using namespace korvel;

TEST(AllScanTables, ImportOneAfterAnotherUpToTheLimits) {
    if (!std::filesystem::is_directory(kScanTableDir)) GTEST_SKIP() << kScanTableDir << " is absent (dtv-scan-tables)";
    const std::vector<ScanTableEntry> tables = ListScanTables();
    ASSERT_FALSE(tables.empty());

    auto db = std::make_unique<Database>();
    int refusedBySatellites = 0, refusedByTransponders = 0, refusedTables = 0;
    std::string lastMessage;
    for (const ScanTableEntry& table : tables) {
        SCOPED_TRACE(table.fileName);
        const TuningDataResult data = ReadTuningDataFile(table.path);
        if (!data.ok) {
            // A few tables hold a symbol rate the record cannot (60000 kS/s): refused
            // whole, naming the line, and nothing is imported.
            EXPECT_TRUE(data.error.starts_with(table.path + ":")) << data.error;
            EXPECT_NE(data.error.find("is outside the record's"), std::string::npos) << data.error;
            ++refusedTables;
            continue;
        }
        ASSERT_EQ(data.satellites.size(), 1u);
        const ImportedSatellite& source = data.satellites[0];
        const int satsBefore = db->m_nSatCount;
        const int tpsBefore = db->m_nTpCount;

        const ImportResult r = ImportTransponders(*db, {}, source, ImportRequest{});
        ASSERT_EQ(FindInvariantViolation(*db), "");
        const ImportCounts& c = r.counts;
        int dvbS = 0;
        for (const ImportedTransponder& t : source.transponders) dvbS += t.dvbS2 ? 0 : 1;
        EXPECT_EQ(c.added + c.duplicates + c.notAdded + c.updated + c.unchanged, dvbS);
        EXPECT_EQ(c.updated + c.unchanged, 0);
        EXPECT_EQ(db->m_nTpCount, tpsBefore + c.added);
        EXPECT_EQ(db->m_nSatCount, satsBefore + (c.added > 0 ? 1 : 0));
        ASSERT_EQ(r.outcome.messages.size(), 1u);
        EXPECT_EQ(r.outcome.messages[0].text, ImportSummaryText(c));
        if (c.added > 0) {
            EXPECT_EQ(NameText(db->m_Sat[0].name), ImportedSatelliteName(source));
        }
        refusedBySatellites += c.limit == ImportLimit::Satellites;
        refusedByTransponders += c.limit == ImportLimit::AllTransponders;
        lastMessage = r.outcome.messages[0].text;
    }
    EXPECT_LT(refusedTables, static_cast<int>(tables.size()) / 20);
    EXPECT_GT(refusedBySatellites + refusedByTransponders, 0);
    EXPECT_NE(lastMessage.find(" not added: the list holds at most "), std::string::npos) << lastMessage;
    EXPECT_LE(db->m_nSatCount, kMaxSat);
    EXPECT_LE(db->m_nTpCount, kMaxTp);

    // The full list survives the image as it is.
    auto decoded = std::make_unique<Database>();
    const std::vector<std::uint8_t> image = EncodeImage(*db);
    Decode(ConstImageBytes(image.data(), image::kImageSize), *decoded);
    EXPECT_EQ(EncodeImage(*decoded), image);
}

// The file the issue names: a new satellite holds every DVB-S transponder of
// Hotbird-13.0E as the file gives it; importing it again into it adds nothing.
TEST(AllScanTables, HotbirdAsTheFileGivesIt) {
    const std::string path = std::string(kScanTableDir) + "/Hotbird-13.0E";
    if (!std::filesystem::is_regular_file(path)) GTEST_SKIP() << path << " is absent (dtv-scan-tables)";
    const TuningDataResult data = ReadTuningDataFile(path);
    ASSERT_TRUE(data.ok) << data.error;
    const ImportedSatellite& source = data.satellites[0];
    test::ModelBuilder b;
    b.AddSat(0, "Astra", {11000});
    Database& db = *b.db;
    ImportResult r = ImportTransponders(db, {}, source, ImportRequest{});
    ASSERT_EQ(NameText(db.m_Sat[0].name), "Hotbird 13.0E");
    int dvbS = 0;
    for (const ImportedTransponder& t : source.transponders) {
        if (t.dvbS2) continue;
        ++dvbS;
        int found = 0;
        for (int j = 0; j < db.m_Sat[0].tpCount; ++j) {
            const TpRecord& k = db.m_Tp[db.m_Sat[0].tpIndex[j]];
            found += k.freq == t.freq && k.polarH == t.polarH && k.symbolRate == t.symbolRate && k.fec == t.fec;
        }
        EXPECT_EQ(found, 1) << "line " << t.line;
    }
    EXPECT_EQ(db.m_Sat[0].tpCount, dvbS);
    EXPECT_EQ(r.counts.added, dvbS);

    const std::vector<std::uint8_t> image = EncodeImage(db);
    r = ImportTransponders(db, std::vector<int>{0}, source, ImportRequest{true, false});
    EXPECT_FALSE(r.outcome.changed);
    EXPECT_EQ(r.counts.added + r.counts.updated, 0);
    EXPECT_EQ(r.counts.unchanged, dvbS);
    EXPECT_EQ(EncodeImage(db), image);
}
