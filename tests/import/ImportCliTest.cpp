// SPDX-License-Identifier: GPL-3.0-or-later
// korvel-cli import-tp as a user runs it: the counts line, the satellite it adds
// or merges into, --position for a satellites.xml, and refusals that write nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "ModelBuilder.h"
#include "Process.h"
#include "core/DemoModel.h"
#include "core/ImageCodec.h"
#include "core/QndFile.h"
#include "core/import/TuningData.h"

using namespace korvel;
namespace fs = std::filesystem;

namespace {

// The channels stand out of frequency order and mix DVB-S with DVB-S2, so one table exercises
// sorting, skipping and unit conversion. 10719000 kHz, LEFT, 22000000 and 7/8 come out as the row
// 10719/H/22000/5: circular left is stored as horizontal.
const char* const kTable =
    "# Testsat, written by the test\n"
    "[CHANNEL]\n\tDELIVERY_SYSTEM = DVBS\n\tFREQUENCY = 12000000\n\tPOLARIZATION = VERTICAL\n"
    "\tSYMBOL_RATE = 27500000\n\tINNER_FEC = 3/4\n\n"
    "[CHANNEL]\n\tDELIVERY_SYSTEM = DVBS2\n\tFREQUENCY = 11000000\n\tPOLARIZATION = HORIZONTAL\n"
    "\tSYMBOL_RATE = 30000000\n\tINNER_FEC = 9/10\n\n"
    "[CHANNEL]\n\tDELIVERY_SYSTEM = DVBS\n\tFREQUENCY = 10719000\n\tPOLARIZATION = LEFT\n"
    "\tSYMBOL_RATE = 22000000\n\tINNER_FEC = 7/8\n";

// Positions are in tenths of a degree with west negative, so -8 is 0.8W. The fec_inner numbers are
// not the record's own: 3 here is expected back as 2, while 5 stays 5.
const char* const kXml =
    "<?xml version=\"1.0\"?>\n<satellites>\n"
    "<sat name=\"Astra 19.2E\" position=\"192\">\n"
    "<transponder frequency=\"11494000\" symbol_rate=\"22000000\" polarization=\"0\" fec_inner=\"2\"/>\n</sat>\n"
    "<sat name=\"Thor 0.8W\" position=\"-8\">\n"
    "<transponder frequency=\"10872000\" symbol_rate=\"25000000\" polarization=\"1\" fec_inner=\"5\"/>\n"
    "<transponder frequency=\"11216000\" symbol_rate=\"24500000\" polarization=\"1\" fec_inner=\"3\"/>\n</sat>\n"
    "</satellites>\n";

// Binary mode keeps the bytes as they are on disk, which the file comparisons rely on. A file that
// cannot be opened reads as an empty string, so callers assert the exit code before they compare.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each test gets its own demo.qnd, Testsat-13.0E and satellites.xml in the work directory, runs
// the real program on them, and judges it by exit code, output streams and the file written.
class ImportCliTest : public test::CliFixture {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // files would be written into a fixture that was not set up.
        if (HasFatalFailure()) return;
        auto db = std::make_unique<Database>();
        MakeDemoModel(*db);
        Save(*db, "demo.qnd");
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the program reads it.
        std::ofstream(m_dir / "Testsat-13.0E") << kTable;
        std::ofstream(m_dir / "satellites.xml") << kXml;
    }
    // WriteQndFile returns an error text, empty on success. ASSERT needs a void function and
    // leaves only this helper, so the calling test goes on after a failure.
    void Save(const Database& db, const std::string& name) const {
        ASSERT_EQ(WriteQndFile(Path(name), EncodeImage(db)), "");
    }
    // IN, SOURCE and OUT (the first three arguments) name files of the work directory
    // unless they are paths.
    test::ProcessResult Run(std::vector<std::string> args) const {
        // Only the first three arguments are file names; options start at the fourth, so a value
        // such as "Testsat 13.0E" is not turned into a path. The size check lets a test pass fewer
        // than three.
        for (std::size_t i = 0; i < args.size() && i < 3; ++i)
            if (args[i].find('/') == std::string::npos) args[i] = Path(args[i]);
        // Inserted after the loop, because the loop's indexes count the user's arguments without
        // the program and subcommand.
        args.insert(args.begin(), {m_cli, "import-tp"});
        return test::RunProcess(args, m_dir.string());
    }
    // EXPECT is used because ASSERT cannot return from a function with a result.
    std::unique_ptr<Database> Load(const std::string& name) const {
        QndLoadResult r = LoadQndFile(Path(name));
        EXPECT_TRUE(r.ok) << r.error;
        return std::move(r.database);
    }
    // "freq/P/rate/fec" of the rows of the satellite named `name`.
    static std::vector<std::string> Rows(const Database& db, const std::string& name) {
        std::vector<std::string> rows;
        for (int s = 0; s < db.m_nSatCount; ++s) {
            if (NameText(db.m_Sat[s].name) != name) continue;
            for (int j = 0; j < db.m_Sat[s].tpCount; ++j) {
                // Goes through tpIndex, so the rows come in the satellite's own order and not in
                // the order of the m_Tp records.
                const TpRecord& t = db.m_Tp[db.m_Sat[s].tpIndex[j]];
                rows.push_back(std::to_string(t.freq) + (t.polarH ? "/H/" : "/V/") + std::to_string(t.symbolRate) +
                               "/" + std::to_string(t.fec));
            }
        }
        return rows;
    }
    // A refusal means exit code 1, nothing on stdout, one line on stderr and no output file. As
    // out must not exist, a test that reuses the name has to run its refusals before the run that
    // succeeds.
    void ExpectRefused(const test::ProcessResult& r, const std::string& needle, const std::string& out) const {
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(needle), std::string::npos) << r.err;
        // The first newline must also be the last character. Empty text would pass here, since
        // npos equals size() - 1 after wrapping, but it already fails the needle check above.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        EXPECT_FALSE(fs::exists(m_dir / out));
    }
};

TEST_F(ImportCliTest, AddsASatelliteThenMergingTheSameDataAddsNothing) {
    const int satsBefore = Load("demo.qnd")->m_nSatCount;
    test::ProcessResult r = Run({"demo.qnd", "Testsat-13.0E", "out.qnd"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Added 2, updated 0, unchanged 0, skipped 1 DVB-S2\n");
    const auto out = Load("out.qnd");
    EXPECT_EQ(out->m_nSatCount, satsBefore + 1);
    // No satellite is selected on the command line, so the new one goes to row 0.
    EXPECT_EQ(NameText(out->m_Sat[0].name), "Testsat 13.0E");
    EXPECT_EQ(Rows(*out, "Testsat 13.0E"), (std::vector<std::string>{"10719/H/22000/5", "12000/V/27500/2"}));

    r = Run({"out.qnd", "Testsat-13.0E", "again.qnd", "--satellite", "Testsat 13.0E"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Added 0, updated 0, unchanged 2, skipped 1 DVB-S2\n");
    // A merge that finds nothing new must still write OUT, with the same bytes as IN.
    EXPECT_EQ(ReadText(m_dir / "again.qnd"), ReadText(m_dir / "out.qnd"));

    // Starts from out.qnd again: the two DVB-S entries are unchanged, and 11000 H is new because
    // it is far from both stored frequencies.
    r = Run({"out.qnd", "Testsat-13.0E", "s2.qnd", "--satellite", "Testsat 13.0E", "--include-dvbs2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Added 1, updated 0, unchanged 2, skipped 0 DVB-S2\n");
    EXPECT_EQ(Rows(*Load("s2.qnd"), "Testsat 13.0E"),
              (std::vector<std::string>{"10719/H/22000/5", "11000/H/30000/6", "12000/V/27500/2"}));
}

TEST_F(ImportCliTest, PositionChoosesTheSatelliteOfASatellitesXml) {
    ExpectRefused(Run({"demo.qnd", "satellites.xml", "out.qnd"}),
                  "satellites.xml holds 2 satellites; choose one with --position", "out.qnd");
    ExpectRefused(Run({"demo.qnd", "satellites.xml", "out.qnd", "--position", "1.0E"}),
                  "satellites.xml holds no satellite at 1.0E", "out.qnd");
    ExpectRefused(Run({"demo.qnd", "satellites.xml", "out.qnd", "--position", "east"}),
                  "--position east is not a position such as 13.0E", "out.qnd");

    // The lower-case w is accepted, and 0.8w selects the entry with position -8, so just the two
    // Thor transponders are added.
    const test::ProcessResult r = Run({"demo.qnd", "satellites.xml", "out.qnd", "--position", "0.8w"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Added 2, updated 0, unchanged 0, skipped 0 DVB-S2\n");
    EXPECT_EQ(Rows(*Load("out.qnd"), "Thor 0.8W"), (std::vector<std::string>{"10872/V/25000/5", "11216/V/24500/2"}));
}

TEST_F(ImportCliTest, RefusalsWriteNothing) {
    ExpectRefused(Run({"demo.qnd", "Testsat-13.0E", "out.qnd", "--satellite", "Nowhere"}),
                  "demo.qnd holds no satellite named \"Nowhere\"", "out.qnd");
    // SYMBOL_RATE is the fourth line, hence bad:4, and 60000000 is 60000 kS/s, above the limit of
    // 45000.
    std::ofstream(m_dir / "bad") << "[CHANNEL]\nFREQUENCY = 11000000\nPOLARIZATION = VERTICAL\nSYMBOL_RATE = 60000000\n";
    ExpectRefused(Run({"demo.qnd", "bad", "out.qnd"}),
                  "bad:4: symbol rate 60000000 is outside the record's 1..45000 kS/s", "out.qnd");
    ExpectRefused(Run({"demo.qnd", "missing", "out.qnd"}), "missing", "out.qnd");
    // A text file given as IN is not a database, so the refusal comes from loading it.
    ExpectRefused(Run({"Testsat-13.0E", "Testsat-13.0E", "out.qnd"}), "V001", "out.qnd");

    // With 128 satellites nothing fits: refused, with the counts.
    test::ModelBuilder full;
    for (int s = 0; s < kMaxSat; ++s) test::AddSat(*full.db, s, "S" + std::to_string(s));
    Save(*full.db, "full.qnd");
    // Both DVB-S entries find no room, so the counts go to stderr with exit code 1. A merge in
    // which everything is unchanged also adds nothing, yet it succeeds.
    ExpectRefused(Run({"full.qnd", "Testsat-13.0E", "out.qnd"}),
                  "Added 0, updated 0, unchanged 0, skipped 1 DVB-S2; 2 not added: the list holds at most 128 "
                  "satellites",
                  "out.qnd");

    // Leaving out OUT is a usage error with its own exit code, 2, to tell it from a refused
    // import.
    const test::ProcessResult usage = Run({"demo.qnd", "Testsat-13.0E"});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_NE(usage.err.find("OUT"), std::string::npos) << usage.err;
}

// What the issue shows: the real Hotbird table into the demo database, then
// merged into the satellite it made.
TEST_F(ImportCliTest, HotbirdIntoTheDemoDatabase) {
    const std::string hotbird = std::string(kScanTableDir) + "/Hotbird-13.0E";
    if (!fs::is_regular_file(hotbird)) GTEST_SKIP() << hotbird << " is absent (dtv-scan-tables)";
    const TuningDataResult data = ReadTuningDataFile(hotbird);
    ASSERT_TRUE(data.ok) << data.error;
    // The expected count is taken from the installed table itself, so the test does not depend on
    // how many transponders its edition lists.
    int dvbS = 0;
    for (const ImportedTransponder& t : data.satellites[0].transponders) dvbS += t.dvbS2 ? 0 : 1;

    test::ProcessResult r = Run({"demo.qnd", hotbird, "out.qnd"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Compared only up to "skipped ", because the number of DVB-S2 entries depends on the table.
    EXPECT_TRUE(r.out.starts_with("Added " + std::to_string(dvbS) + ", updated 0, unchanged 0, skipped ")) << r.out;
    EXPECT_EQ(Rows(*Load("out.qnd"), "Hotbird 13.0E").size(), static_cast<std::size_t>(dvbS));

    r = Run({"out.qnd", hotbird, "again.qnd", "--satellite", "Hotbird 13.0E"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("Added 0, updated 0, unchanged " + std::to_string(dvbS) + ",")) << r.out;
    EXPECT_EQ(ReadText(m_dir / "again.qnd"), ReadText(m_dir / "out.qnd"));
}

}  // namespace
