// SPDX-License-Identifier: GPL-3.0-or-later
// Differences between two databases: the core result for a table of pairs, and
// korvel-cli diff on the same pairs written as files (exit 0 same, 1 different, 2 trouble).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <tuple>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "Process.h"
#include "ToolsFixture.h"
#include "core/QndFile.h"
#include "core/editing/Channels.h"
#include "core/reorder/ChannelMove.h"
#include "core/tools/ModelDiff.h"


using namespace korvel;
using namespace korvel::test;
namespace fs = std::filesystem;

namespace {

// TV A..E on Astra (D on 12188 H), FAV 1: A, C, E; FAV 3: E.
ModelBuilder BaseModel() {
    // Two calls give equal databases, which the tests rely on: they change one of them and expect
    // only that change to be reported.
    ModelBuilder b = TwoSatModel();
    AddChs(b, kListTv, {{"A", 1, 0}, {"B", 2, 0}, {"C", 3, 0}, {"D", 4, 1}, {"E", 5, 0}});
    AddSomeFavs(b);
    return b;
}

// "area kind name old>new field,field" for each entry.
std::vector<std::string> Summary(const ModelDiff& diff) {
    // A channel's numbers count from 1, and 0 stands for no number: a removed channel reads "1>0",
    // and satellites, transponders and favourite lists read "0>0".
    std::vector<std::string> out;
    for (const DiffEntry& e : diff.entries) {
        std::string line = e.area + " " + DiffKindText(e.kind) + " " + e.name + " " + std::to_string(e.oldNumber) +
                           ">" + std::to_string(e.newNumber);
        // A space comes before the first field and commas before the rest. An entry without
        // fields, such as a plain move, ends after its numbers.
        for (std::size_t k = 0; k < e.fields.size(); ++k) {
            const FieldChange& f = e.fields[k];
            line += (k ? "," : " ") + f.field + "=";
            // A field that carries channels is written as a list, as in "removed=[A]", with "|"
            // between several names; other fields are written as before>after.
            if (f.channels.empty()) {
                line += f.before + ">" + f.after;
            } else {
                for (std::size_t c = 0; c < f.channels.size(); ++c) line += (c ? "|" : "[") + f.channels[c];
                line += "]";
            }
        }
        out.push_back(line);
    }
    return out;
}

// The expected lines also settle what the command has to give for the same pair: its exit code,
// its number of output lines and its JSON count.
struct DiffCase {
    const char* label;
    std::function<void(ModelBuilder&)> change;  // applied to the second database
    std::vector<std::string> expected;
};

class DiffTest : public ::testing::TestWithParam<DiffCase> {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so it needs a writable buffer. Each
        // test gets a directory of its own and cannot meet the files of another run.
        std::string tmpl = (fs::temp_directory_path() / "korvel-diff-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override {
        // With an error code, remove_all does not throw when the cleanup fails, so leftover files
        // do not fail a test.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    std::string Save(const Database& db, const std::string& name) const {
        const std::string path = (m_dir / name).string();
        // WriteQndFile returns an error text that is empty on success, so a failed write shows its
        // reason in the test output.
        EXPECT_EQ(WriteQndFile(path, EncodedImage(db)), "");
        return path;
    }

    // korvel-cli diff with the arguments as they are; stdout into `out`, stderr into `err`.
    int RunDiff(const std::vector<std::string>& args, std::string& out, std::string* err = nullptr) const {
        // The path of the executable comes from the environment. Without it the test fails and
        // gets -1, which is none of the exit codes the tests expect.
        const char* cli = std::getenv("KORVEL_CLI");
        if (!cli) {
            ADD_FAILURE() << "KORVEL_CLI names the korvel-cli executable";
            return -1;
        }
        std::vector<std::string> argv = {cli, "diff"};
        argv.insert(argv.end(), args.begin(), args.end());
        const ProcessResult r = RunProcess(argv, m_dir.string());
        // The output replaces what an earlier run left in the string, so one string can serve
        // several runs, and a check sees only the latest.
        out = r.out;
        if (err) *err = r.err;
        return r.exitCode;
    }

    fs::path m_dir;
};

TEST_P(DiffTest, ListsTheDifferences) {
    const DiffCase& c = GetParam();
    ModelBuilder a = BaseModel();
    ModelBuilder b = BaseModel();
    c.change(b);
    // The models are compared in memory first, then as files through the command, so a failure
    // shows whether the comparison itself or the way through the files is at fault.
    EXPECT_EQ(Summary(DiffModels(*a.db, *b.db)), c.expected);

    const std::string fileA = Save(*a.db, "a.qnd");
    const std::string fileB = Save(*b.db, "b.qnd");
    std::string out;
    EXPECT_EQ(RunDiff({fileA, fileB}, out), c.expected.empty() ? 0 : 1) << out;
    // One line per difference and a count, or one line saying the lists are the same.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), static_cast<long>(c.expected.size() + 1))
        << out;
    EXPECT_EQ(RunDiff({fileA, fileB, "--json"}, out), c.expected.empty() ? 0 : 1);
    // With false as the last argument, parse returns a discarded value instead of throwing. The
    // check after it has to be fatal, because the lines below index into the result.
    const auto json = nlohmann::json::parse(out, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << out;
    EXPECT_EQ(json["same"], c.expected.empty());
    EXPECT_EQ(json["differences"].size(), c.expected.size());
}

// Favourite lists and rows count from 0 in the calls and from 1 in the results, while the target
// of MoveChannels already counts from 1: row 4 moved to 1 reads "5>1". Deleting A shifts B to E up
// by one, yet only A is reported, along with the favourite list that lost it. A new satellite is a
// single entry, with none for the frequency given with it.
INSTANTIATE_TEST_SUITE_P(
    Pairs, DiffTest,
    ::testing::Values(
        DiffCase{"Identical", [](ModelBuilder&) {}, {}},
        DiffCase{"Rename", [](ModelBuilder& b) { SetName(b.db->m_Service[b.db->m_ServiceTable[kListTv].entry[1]].name, "Bee"); },
                 {"tv renamed B 2>2 name=B>Bee"}},
        // One channel moved up: only it is reported, not the ones it passed; favourites follow.
        DiffCase{"Move", [](ModelBuilder& b) { std::ignore = MoveChannels(*b.db, kListTv, std::vector<int>{4}, 1); },
                 {"tv moved E 5>1"}},
        DiffCase{"AddedSatellite", [](ModelBuilder& b) { b.AddSat(7, "Thor", {10872}); },
                 {"satellite added Thor 0>0"}},
        DiffCase{"ChangedPid",
                 [](ModelBuilder& b) { b.db->m_Service[b.db->m_ServiceTable[kListTv].entry[2]].videoPid = 1234; },
                 {"tv changed C 3>3 videoPid=" + std::to_string(200 + 6) + ">1234"}},
        DiffCase{"RemovedFavouriteChannel",
                 [](ModelBuilder& b) { std::ignore = DeleteChannels(*b.db, kListTv, std::vector<int>{0}); },
                 {"tv removed A 1>0", "favourite changed FAV 1 0>0 removed=[A]"}},
        DiffCase{"FavouriteAddedAndTransponder",
                 [](ModelBuilder& b) {
                     // List 3 is shown as FAV 4, and row 1 is B.
                     b.AddFav(3, kListTv, 1);
                     // The entry is named by the old values, hence 27500 in its name, and the
                     // channels on this transponder are not reported as changed.
                     b.db->m_Tp[0].symbolRate = 22000;
                 },
                 {"transponder changed Astra 11778/V/27500 0>0 symbolRate=27500>22000",
                  "favourite changed FAV 4 0>0 added=[B]"}},
        DiffCase{"SatelliteRenamedKeepsChannels",
                 [](ModelBuilder& b) { SetName(b.db->m_Sat[0].name, "Astra 19E"); },
                 {"satellite renamed Astra 0>0 name=Astra>Astra 19E"}},
        // An added transponder goes by the second file's name of its satellite.
        DiffCase{"TransponderAddedToRenamedSatellite",
                 [](ModelBuilder& b) {
                     // The renamed satellite still pairs with the old one, so the result is a
                     // rename and one new transponder, not one satellite removed and another
                     // added.
                     SetName(b.db->m_Sat[0].name, "Astra 19.2E");
                     AddTp(*b.db, 0, 11954, 27500, 1);
                 },
                 {"satellite renamed Astra 0>0 name=Astra>Astra 19.2E",
                  "transponder added Astra 19.2E 11954/H/27500 0>0"}}),
    [](const auto& info) { return std::string(info.param.label); });

// The text names which file each channel number is from, and quotes every name so
// that no byte of it reaches the terminal as a control; --json gives favourite
// channels as arrays.
TEST_F(DiffTest, TextQuotesNamesAndSaysWhoseNumbers) {
    ModelBuilder a = BaseModel();
    ModelBuilder b = BaseModel();
    // The order of these steps matters, as each works on the rows left by the one before. Without
    // A, row 1 is C. The new channel becomes row 4, and moving E from row 3 to the front gives E,
    // B, C, D, "New, Old". B, C and D thus keep their numbers 2, 3 and 4, and B and D are not
    // reported.
    std::ignore = DeleteChannels(*b.db, kListTv, std::vector<int>{0});
    SetName(b.db->m_Service[b.db->m_ServiceTable[kListTv].entry[1]].name, "C\x1b[2J\"\nX\\\x9b");
    AddChs(b, kListTv, {{"New, Old", 9, 0}});
    std::ignore = MoveChannels(*b.db, kListTv, std::vector<int>{3}, 1);
    b.AddFav(3, kListTv, 4);

    const std::string fileA = Save(*a.db, "a.qnd");
    const std::string fileB = Save(*b.db, "b.qnd");
    std::string out;
    EXPECT_EQ(RunDiff({fileA, fileB}, out), 1);
    // The lines start with "-" for removed, "~" for changed, "+" for added and ">" for moved; A:
    // numbers belong to the first file and B: numbers to the second. The quotes keep "New, Old"
    // together as one name in spite of its comma.
    EXPECT_EQ(out,
              "- tv A:1 \"A\"\n"
              "~ tv A:3 B:3 \"C\": name \"C\" -> \"C\\x1b[2J\\\"\\nX\\\\\\x9b\"\n"
              "+ tv B:5 \"New, Old\"\n"
              "> tv \"E\" moved A:5 -> B:1\n"
              "~ favourite \"FAV 1\": removed \"A\"\n"
              "~ favourite \"FAV 4\": added \"New, Old\"\n"
              "6 differences\n");

    EXPECT_EQ(RunDiff({fileA, fileB, "--json"}, out), 1);
    const auto json = nlohmann::json::parse(out, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << out;
    const auto& differences = json["differences"];
    ASSERT_EQ(differences.size(), 6u);
    // Parsing undoes the JSON escapes, so the name comes back with its control characters. The
    // byte 0x9b arrives as U+009B, which is C2 9B in UTF-8.
    EXPECT_EQ(differences[1]["fields"][0]["after"], "C\x1b[2J\"\nX\\\xC2\x9B");
    EXPECT_EQ(differences[4]["fields"], nlohmann::json::parse(R"([{"field": "removed", "channels": ["A"]}])"));
    EXPECT_EQ(differences[5]["fields"], nlohmann::json::parse(R"([{"field": "added", "channels": ["New, Old"]}])"));
}

// A file shorter than a full image is read over an empty one, and the warning says so.
TEST_F(DiffTest, ShortFileIsNamedInAWarning) {
    ModelBuilder a = BaseModel();
    const std::string fileA = Save(*a.db, "a.qnd");
    const std::string fileB = Save(*a.db, "b.qnd");
    // Both files hold the same model, so the cut alone makes them differ: the last 420900 bytes of
    // the second count as empty, and the exit code is 1.
    fs::resize_file(fileB, 300000);
    std::string out;
    std::string err;
    EXPECT_EQ(RunDiff({fileA, fileB}, out, &err), 1);
    EXPECT_NE(err.find(fileB + " holds 300000 of 720900 bytes; the rest is read as empty\n"), std::string::npos) << err;
    // Only the short file may be named. The next run compares the full file with itself and must
    // leave the error output empty.
    EXPECT_EQ(err.find("a.qnd"), std::string::npos) << err;
    EXPECT_EQ(RunDiff({fileA, fileA}, out, &err), 0);
    EXPECT_EQ(err, "");
}

TEST_F(DiffTest, TroubleIsExitTwo) {
    ModelBuilder a = BaseModel();
    const std::string fileA = Save(*a.db, "a.qnd");
    const std::string bad = (m_dir / "bad.qnd").string();
    // The temporary stream closes at the end of this statement, so the four bytes are on disk
    // before the command reads them.
    std::ofstream(bad, std::ios::binary) << "NOPE";
    std::string out;
    EXPECT_EQ(RunDiff({fileA, (m_dir / "missing.qnd").string()}, out), 2);
    EXPECT_EQ(RunDiff({bad, fileA}, out), 2);
    // This looks at the run with the bad file: when a file cannot be read, nothing may reach
    // standard output, where a script could take it for a result.
    EXPECT_EQ(out, "");
    // A missing argument counts as trouble as well, so it cannot be mistaken for a difference,
    // which is exit code 1.
    EXPECT_EQ(RunDiff({fileA}, out), 2);
}

}  // namespace
