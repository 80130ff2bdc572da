// SPDX-License-Identifier: GPL-3.0-or-later
// korvel-cli export --csv and import-csv as a user runs them: the list edited in a
// spreadsheet (semicolons, byte-order mark, CRLF, TV rows reversed, one name
// changed) comes back; a list exported from another database is refused.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CliFixture.h"
#include "CsvFixture.h"
#include "Process.h"
#include "core/DemoModel.h"
#include "core/ImageCodec.h"
#include "core/Invariants.h"
#include "core/QndFile.h"
#include "core/csv/CsvReader.h"
#include "core/reorder/TableOrder.h"

using namespace korvel;
using namespace korvel::test;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the CRLF line ends as they are on every platform. The stream is a temporary,
// so the file is closed when the statement ends and the program started next sees all of it.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// What names a channel apart from its place: every exported field but list, number
// and favourite lists.
std::string ChannelKey(const Database& db, int list, int position) {
    // The number changes when a channel moves, and favourites are compared on their own through
    // FavKeys, so both are blanked. The list field stays in the key and tells TV from radio.
    ChannelCsvFields f = ChannelCsvRow(db, list, position, DefaultCharset());
    f[kCsvNumber].clear();
    f[kCsvFavourites].clear();
    std::string key;
    // The bar after each field keeps the borders visible: "ab", "c" and "a", "bc" give different
    // keys.
    for (const std::string& s : f) key += s + "|";
    return key;
}

std::vector<std::string> ListKeys(const Database& db, int list) {
    std::vector<std::string> keys;
    for (int j = 0; j < db.m_ServiceTable[list].count; ++j) keys.push_back(ChannelKey(db, list, j));
    return keys;
}

std::vector<std::vector<std::string>> FavKeys(const Database& db) {
    std::vector<std::vector<std::string>> lists(kFavLists);
    for (int n = 0; n < kFavLists; ++n)
        for (int j = 0; j < db.m_nFavCount[n]; ++j) {
            // An entry holds a list and a position, which a reorder changes. Turning it into the
            // channel's key lets favourites be compared before and after the move.
            const FavEntry e = db.m_FavEntry[n][j];
            lists[n].push_back(ChannelKey(db, FavEntryList(e), FavEntryPosition(e)));
        }
    return lists;
}

class ImportCsvCli : public CliFixture {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        // An ASSERT that fails in the base class only returns from the base's SetUp, so without
        // this check the set-up would go on without its fixture.
        if (HasFatalFailure()) return;
        m_demo = std::make_unique<Database>();
        MakeDemoModel(*m_demo);
        ASSERT_EQ(WriteQndFile(Path("demo.qnd"), EncodeImage(*m_demo)), "");
    }

    ProcessResult Run(std::vector<std::string> args) const { return RunCli(std::move(args)); }

    // The demo's list as korvel-cli exports it.
    CsvRows Exported() const {
        const ProcessResult r = Run({"export", Path("demo.qnd"), "--csv"});
        // An ASSERT cannot be used in a function that returns a value. After a failure the caller
        // gets whatever rows the output holds, hence its own check of the count.
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return RowsOf(r.out);
    }

    // The tests compare against this copy in memory; the program itself works on demo.qnd.
    std::unique_ptr<Database> m_demo;
};

TEST_F(ImportCsvCli, SpreadsheetEditComesBack) {
    CsvRows rows = Exported();
    ASSERT_EQ(rows.size(), 1u + m_demo->m_ServiceTable[kListTv].count + m_demo->m_ServiceTable[kListRadio].count);
    ReverseListRows(rows, kListTv);
    // The name holds the separator and quotes, so CsvTextOf has to quote it. The header is
    // rows[0], which makes rows[3] the third TV row after the reversal.
    rows[3][kCsvName] = "Neu; \"Kanal\"";  // now TV 3 from the end
    const std::string edited = CsvTextOf(rows, ';', "\r\n", true);
    ASSERT_EQ(edited.substr(0, 3), "\xEF\xBB\xBF");
    WriteText(Path("edited.csv"), edited);

    const ProcessResult r = Run({"import-csv", Path("demo.qnd"), Path("edited.csv"), Path("out.qnd")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "Imported 240 TV and 90 radio channels.\n");

    const QndLoadResult out = LoadQndFile(Path("out.qnd"));
    ASSERT_TRUE(out.ok) << out.error;
    const Database& db = *out.database;
    EXPECT_EQ(FindInvariantViolation(db), "");

    // What the list should read: the TV list reversed, one name changed.
    auto renamed = std::make_unique<Database>(*m_demo);
    const int tvCount = renamed->m_ServiceTable[kListTv].count;
    // With 240 TV channels this is index 237, which the reversal brings to index 2, where the last
    // check looks for it.
    const int changed = tvCount - 3;
    SetName(renamed->m_Service[renamed->m_ServiceTable[kListTv].entry[changed]].name, "Neu; \"Kanal\"");
    // Taken after the renaming, so the keys carry the new name, and before any reordering, since
    // the favourites must keep their own order.
    const std::vector<std::vector<std::string>> favsBefore = FavKeys(*renamed);
    std::vector<std::string> tvBefore = ListKeys(*renamed, kListTv);
    std::reverse(tvBefore.begin(), tvBefore.end());

    EXPECT_EQ(ListKeys(db, kListTv), tvBefore);
    EXPECT_EQ(ListKeys(db, kListRadio), ListKeys(*m_demo, kListRadio));
    EXPECT_EQ(FavKeys(db), favsBefore);
    EXPECT_EQ(NameText(db.m_Service[db.m_ServiceTable[kListTv].entry[2]].name), "Neu; \"Kanal\"");
}

TEST_F(ImportCsvCli, AListFromAnotherDatabaseIsRefused) {
    auto other = std::make_unique<Database>(*m_demo);
    std::vector<int> order(other->m_ServiceTable[kListTv].count);
    // For 240 channels order[0] is 239 and order[239] is 0. The numbers in the exported file then
    // belong to other channels than in demo.qnd.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(order.size() - 1 - i);
    (void)ApplyTableOrder(*other, kListTv, order);
    WriteText(Path("other.csv"), ChannelsCsv(*other, DefaultCharset()));

    const ProcessResult r = Run({"import-csv", Path("demo.qnd"), Path("other.csv"), Path("out.qnd")});
    EXPECT_EQ(r.exitCode, 1);
    // rfind from position 0 checks that the text begins with this prefix. The line number is left
    // open, because it depends on where the first channel with another tuning stands.
    EXPECT_EQ(r.err.rfind("korvel-cli: " + Path("other.csv") + ": line ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("was it exported from another list?\n"), std::string::npos) << r.err;
    // A refused import must not leave an output file behind.
    EXPECT_FALSE(fs::exists(Path("out.qnd")));
}

TEST_F(ImportCsvCli, DeleteMissingAndUsage) {
    CsvRows rows = Exported();
    // Eleven rows are the header and ten channels. No radio row is left, so with --delete-missing
    // the radio list ends up empty.
    rows.resize(11);  // the first ten TV channels
    WriteText(Path("ten.csv"), CsvTextOf(rows));
    const ProcessResult r = Run({"import-csv", Path("demo.qnd"), Path("ten.csv"), Path("out.qnd"), "--delete-missing"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const QndLoadResult out = LoadQndFile(Path("out.qnd"));
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.database->m_ServiceTable[kListTv].count, 10);
    EXPECT_EQ(out.database->m_ServiceTable[kListRadio].count, 0);
    EXPECT_EQ(FindInvariantViolation(*out.database), "");

    // Without the output path the call is a usage error and exits with 2, whereas a file that
    // cannot be read exits with 1, as the next call shows with none.csv, which was never written.
    EXPECT_EQ(Run({"import-csv", Path("demo.qnd"), Path("ten.csv")}).exitCode, 2);
    const ProcessResult missing = Run({"import-csv", Path("demo.qnd"), Path("none.csv"), Path("out2.qnd")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_FALSE(fs::exists(Path("out2.qnd")));
}

}  // namespace
