// SPDX-License-Identifier: GPL-3.0-or-later
// korvel-cli as a user runs it: exit codes, messages, files left behind, and
// the round trips dump/build and resave.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "Process.h"
#include "RandomModel.h"
#include "core/DemoModel.h"
#include "core/ImageCodec.h"
#include "core/QndFile.h"


using namespace korvel;
using namespace korvel::image;
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Runs the command line program on files in a work directory and checks the exit code, both output
// streams and the files that remain. The input is a demo, a maximum-size, a hand-made or a random
// database, which SaveModel encodes and writes as a list file. Success is judged by comparing
// bytes, dumped JSON or exact text, and refusal by ExpectFailure, often with the sorted listing
// from Files. The refused models are edits of the dumped hand-made database, so HandMadeModel must
// itself stay valid, and its numbers are repeated in the info, dump, CSV and build expectations.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Goes through ReadText and converts each char to an unsigned byte, so 0xE9 comes out as 233 even
// where char is signed.
Bytes ReadBytes(const fs::path& path) {
    const std::string text = ReadText(path);
    return Bytes(text.begin(), text.end());
}

// Creates the file or replaces its content. The stream is closed on return, so a program started
// next sees the complete text.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Adds running programs, saving models and listing the work directory to the common fixture.
class CliTest : public test::CliFixture {
protected:

    // Runs korvel-cli with the arguments as they are, without a shell.
    RunResult Run(const std::vector<std::string>& args) const { return RunProgram(m_cli, args); }

    // Takes the program as a parameter because the demo generator is run the same way as
    // korvel-cli. The program's path goes first in argv, as argv[0], and the arguments follow
    // unchanged.
    RunResult RunProgram(const std::string& program, const std::vector<std::string>& args) const {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), args.begin(), args.end());
        const test::ProcessResult p = test::RunProcess(argv, m_dir.string());
        return RunResult{p.exitCode, p.out, p.err};
    }

    // Encodes into a buffer of exactly kImageSize bytes, writes it under the work directory and
    // returns the full path, ready to be used as an argument. A failed write is reported but does
    // not stop the test.
    std::string SaveModel(Database& db, const std::string& name) const {
        Bytes img(kImageSize);
        Encode(db, ImageBytes(img.data(), kImageSize));
        EXPECT_EQ(WriteQndFile(Path(name), img), "");
        return Path(name);
    }

    // Writes the same name on each call, so calling it twice in a test leaves one demo.qnd.
    std::string DemoFile() const {
        auto db = std::make_unique<Database>();
        MakeDemoModel(*db);
        return SaveModel(*db, "demo.qnd");
    }

    // Files in the work directory, for checking that nothing was left behind.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir)) names.push_back(e.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted and callers must list
        // what they expect in sorted order. Subdirectories appear by name only, and their content
        // is not listed.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// One line on stderr, nothing on stdout, exit 1.
void ExpectFailure(const RunResult& r, const std::string& needle) {
    // Exit code 1 is for input or output that fails. Wrong arguments give 2, which CliUsage
    // covers.
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.out, "");
    // Must come before the next check. On an empty text, size() - 1 wraps around to the same value
    // as npos, so the one-line test would pass with no message at all.
    ASSERT_FALSE(r.err.empty());
    // The first line break has to be the last character, which allows one line and requires that
    // it is ended.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_NE(r.err.find(needle), std::string::npos) << r.err;
}

// A small database with one of everything the JSON form shows, including a
// service whose tuning record is unknown and names using every byte range.
std::unique_ptr<Database> HandMadeModel() {
    // The model has to satisfy every rule that build enforces, because CliBuild starts from its
    // dump and expects only its own edit to be refused.
    auto db = std::make_unique<Database>();
    db->m_nSatCount = 2;
    // Ids that are neither consecutive nor equal to the slot numbers, so that mixing up an id and
    // an index shows in the results.
    const std::uint8_t ids[] = {3, 9};
    for (int i = 0; i < 2; ++i) {
        db->m_Sat[i].id = ids[i];
        // Each antenna must repeat the id of its satellite and be marked in use, or build refuses
        // the model.
        db->m_Antenna[i].satId = ids[i];
        db->m_Antenna[i].inUse = 1;
    }
    SetName(db->m_Sat[0].name, "Meridia 19.2E");
    // The comma and the quotes make the JSON and CSV writers escape this name.
    SetName(db->m_Sat[1].name, "Kestrel, \"Ost\"");
    // Negative values and the lowest signed 16-bit number show whether the sign survives the dump.
    db->m_Sat[0].opaque1 = -2;
    db->m_Sat[0].opaque2 = 200;
    db->m_Sat[0].opaque3 = -32768;
    db->m_Antenna[0].lnbFreqLow = 9750;
    db->m_Antenna[0].lnbFreqHigh = 10600;
    db->m_Antenna[0].lnbPower = 1;
    db->m_Antenna[0].diseqcMode = kDiseqcModePort;
    db->m_Antenna[0].diseqcPort = 3;
    db->m_Antenna[1].antAux6 = 2;
    db->m_nTpCount = 3;
    db->m_Sat[0].tpCount = 2;
    // Deliberately out of order, 2 before 0, so that a dump that sorted the list would be noticed.
    // Both transponders must carry satId 3, the id of this satellite.
    db->m_Sat[0].tpIndex[0] = 2;
    db->m_Sat[0].tpIndex[1] = 0;
    db->m_Sat[1].tpCount = 1;
    db->m_Sat[1].tpIndex[0] = 1;
    db->m_Tp[0] = TpRecord{3, 11778, 27500, 1, 2, 0, 0};
    db->m_Tp[1] = TpRecord{9, 3840, 30000, 0, 6, 0, 3};
    db->m_Tp[2] = TpRecord{3, 12188, 27500, 0, 9, 0, 0};
    db->m_nServiceTpCount = 2;
    for (int k = 0; k < 2; ++k) {
        ServiceTpRecord& t = db->m_ServiceTp[k];
        // The dump is expected to show this constant as it is.
        t.linkIndex = kDecodedZeroLinkIndex;
        t.satId = k == 0 ? 3 : 9;
        t.satIndex = static_cast<std::uint16_t>(k);
        t.freq = k == 0 ? 11778 : 3840;
        t.symbolRate = k == 0 ? 27500 : 30000;
        t.polarH = k == 0;
        // Code 2 is exported to CSV as 3/4, while 9 comes out as the bare number, so both ways of
        // printing are covered.
        t.fec = k == 0 ? 2 : 9;
        db->m_ServiceTpAddr[k] = static_cast<std::uint32_t>(k);
    }
    db->m_nServiceCount = 4;
    db->m_ServiceTable[kListTv].count = 3;
    // TV rows 0 to 2 hold services 0 to 2, and the only radio row holds service 3. Each service
    // must be listed exactly once, in the table that matches its isRadio.
    db->m_ServiceTable[kListTv].entry[0] = 0;
    db->m_ServiceTable[kListTv].entry[1] = 1;
    db->m_ServiceTable[kListTv].entry[2] = 2;
    db->m_ServiceTable[kListRadio].count = 1;
    db->m_ServiceTable[kListRadio].entry[0] = 3;
    // The second name has bytes above 0x7F, the third fills all 16 bytes and leaves no room for a
    // terminating zero, and the last needs quoting in CSV.
    const char* names[] = {"Aurora TV", "Caf\xE9 \xFF\x80", "0123456789abcdef", "Radio \"Nord\", 1"};
    for (int v = 0; v < 4; ++v) {
        ServiceRecord& s = db->m_Service[v];
        s.serviceId = static_cast<std::uint16_t>(0x100 + v);
        // Sets the three bits above the 13-bit PID. The dump shows the whole field, 0xE200 for
        // service 0, while the CSV shows only the PID, 0x200 or 512.
        s.videoPid = static_cast<std::uint16_t>(v == 3 ? 0 : 0xE000 | (0x200 + v));
        s.audioPid = static_cast<std::uint16_t>(kAudioAc3Bit | (0x300 + v));
        s.auxPid = 8192;
        s.pcrPid = static_cast<std::uint16_t>(0x200 + v);
        s.isRadio = v == 3;
        s.svcAux1 = 1;
        s.svcAux4 = 1;
        // Services 0 and 1 share tuning record 0, service 2 has none and service 3 uses record 1.
        // Service 3 is the only user of record 1, so moving it away breaks the rule that each
        // tuning record is used.
        s.serviceTp = v == 2 ? kNoServiceTp : (v == 3 ? 1 : 0);
        s.scrambled = v == 1;
        s.parentalLock = v == 0;
        // Copies only the characters without the terminator, because a name of 16 characters fills
        // the field completely.
        std::copy_n(names[v], std::char_traits<char>::length(names[v]), s.name.begin());
    }
    db->m_nFavCount[0] = 2;
    // A favourite entry holds the table and the row in one number: radio row 0 becomes 32768 and
    // TV row 1 becomes 1, as the dump test expects.
    db->m_FavEntry[0][0] = MakeFavEntry(kListRadio, 0);
    db->m_FavEntry[0][1] = MakeFavEntry(kListTv, 1);
    // The mask repeats the favourite lists as bits and must agree with them. Service 1 is in FAV 1
    // and FAV 7, so it gets 1 | 0x40 = 0x41.
    db->m_Service[3].favMask = 1;
    db->m_Service[1].favMask = 1 | 0x40;
    db->m_nFavCount[6] = 1;
    db->m_FavEntry[6][0] = MakeFavEntry(kListTv, 1);
    // Comes after the satellite ids have been set, since they are what it works from.
    db->RebuildSatIdUsed();
    return db;
}

// One wrong command line. The word DEMO among the arguments is replaced by the path of a real list
// when the test runs.
struct UsageCase {
    std::string name;
    std::vector<std::string> args;
    std::string mentions;  // a word of the usage text shown
};

class CliUsage : public CliTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CliUsage, UsageErrorExitsTwoWithTheUsage) {
    // Works on a copy because the parameter is const. The path cannot be part of the parameter, as
    // the work directory does not exist yet when the cases are registered.
    std::vector<std::string> args = GetParam().args;
    for (std::string& a : args)
        if (a == "DEMO") a = DemoFile();
    const RunResult r = Run(args);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Usage"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(GetParam().mentions), std::string::npos) << r.err;
}

// The expected word tells which usage text was shown: a command name such as resave for the
// general one, or an argument such as FILE or OUT for that of a single command.
INSTANTIATE_TEST_SUITE_P(
    Args, CliUsage,
    ::testing::Values(UsageCase{"NoCommand", {}, "info"}, UsageCase{"UnknownCommand", {"frobnicate"}, "resave"},
                      UsageCase{"InfoWithoutFile", {"info"}, "FILE"}, UsageCase{"DumpTwoFiles", {"dump", "DEMO", "DEMO"}, "FILE"},
                      UsageCase{"ExportWithoutCsv", {"export", "DEMO"}, "--csv"},
                      UsageCase{"BuildWithoutOut", {"build", "model.json"}, "OUT"},
                      UsageCase{"ResaveWithoutOut", {"resave", "DEMO"}, "OUT"},
                      UsageCase{"UnknownOption", {"info", "--bogus", "DEMO"}, "FILE"}),
    [](const auto& info) { return info.param.name; });

// Help that was asked for is a success, so it goes to stdout with exit code 0, unlike the usage
// shown after an error.
TEST_F(CliTest, HelpOnEveryCommand) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--help"}, {"info", "--help"}, {"dump", "--help"}, {"build", "--help"},
                                               {"resave", "--help"}, {"export", "--help"}, {"info", "-h"}}) {
        const RunResult r = Run(args);
        EXPECT_EQ(r.exitCode, 0) << args[0];
        EXPECT_NE(r.out.find("Usage"), std::string::npos) << args[0] << r.out;
    }
}

TEST_F(CliTest, UnreadableInputFailsWithoutWritingAnything) {
    // A full-length tag with the wrong version, and below it a file that ends before the four tag
    // bytes are complete. Both must lead to the message that names V001.
    WriteText(Path("wrongtag.qnd"), "V002" + std::string(100, '\xFF'));
    WriteText(Path("short.qnd"), "V0");
    WriteText(Path("old.qnd"), "keep me");
    const std::string demo = DemoFile();
    ExpectFailure(Run({"info", Path("missing.qnd")}), "missing.qnd");
    ExpectFailure(Run({"info", Path("wrongtag.qnd")}), "V001");
    ExpectFailure(Run({"info", Path("short.qnd")}), "V001");
    ExpectFailure(Run({"info", m_dir.string()}), "directory");
    ExpectFailure(Run({"dump", Path("wrongtag.qnd")}), "V001");
    ExpectFailure(Run({"export", Path("wrongtag.qnd"), "--csv"}), "V001");
    ExpectFailure(Run({"resave", Path("wrongtag.qnd"), Path("out.qnd")}), "V001");
    // Here the target exists already. An unreadable input must not cost the user the old file,
    // which is checked below.
    ExpectFailure(Run({"resave", Path("short.qnd"), Path("old.qnd")}), "V001");
    ExpectFailure(Run({"resave", demo, Path("no/such/dir/out.qnd")}), "no/such/dir");
    EXPECT_EQ(ReadText(Path("old.qnd")), "keep me");
    // Shows that no out.qnd and no temporary file was left by any of the runs above.
    EXPECT_EQ(Files(), (std::vector<std::string>{"demo.qnd", "old.qnd", "short.qnd", "wrongtag.qnd"}));
}

TEST_F(CliTest, InfoSummarisesTheDatabase) {
    auto db = HandMadeModel();
    const RunResult r = Run({"info", SaveModel(*db, "hand.qnd")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The whole output is compared, spacing included, so a changed label or column width needs a
    // change here too.
    EXPECT_EQ(r.out,
              "satellites:     2\n"
              "transponders:   3\n"
              "tuning records: 2\n"
              "TV channels:    3\n"
              "radio channels: 1\n"
              "favourites:     FAV 1 2, FAV 2 0, FAV 3 0, FAV 4 0, FAV 5 0, FAV 6 0, FAV 7 1\n");
}

// Returns the keys in the order of the file. That works because Json is ordered_json, where plain
// json would sort them by name.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

TEST_F(CliTest, DumpWritesTheJsonForm) {
    auto db = HandMadeModel();
    const RunResult r = Run({"dump", SaveModel(*db, "hand.qnd")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json j = Json::parse(r.out);

    EXPECT_EQ(Keys(j), (std::vector<std::string>{"satellites", "transponders", "tuningRecords", "services", "tv", "radio",
                                                  "favourites"}));
    ASSERT_EQ(j["satellites"].size(), 2u);
    const Json& sat = j["satellites"][0];
    EXPECT_EQ(Keys(sat), (std::vector<std::string>{"id", "name", "opaque1", "opaque2", "opaque3", "tpCount", "tpIndex",
                                                   "antenna"}));
    EXPECT_EQ(Keys(sat["antenna"]),
              (std::vector<std::string>{"lnbFreqLow", "lnbFreqHigh", "satId", "antAux1", "lnbPower", "tone22k", "antAux2",
                                        "switch012", "diseqcMini", "diseqcMode", "diseqcPort", "searchMode", "antAux3",
                                        "antAux4", "inUse", "antAux5", "antAux6"}));
    EXPECT_EQ(sat["id"], 3);
    EXPECT_EQ(sat["name"], "Meridia 19.2E");
    EXPECT_EQ(sat["opaque1"], -2);
    EXPECT_EQ(sat["opaque2"], 200);
    EXPECT_EQ(sat["opaque3"], -32768);
    EXPECT_EQ(sat["tpCount"], 2);
    // The order of the model, not sorted by number.
    EXPECT_EQ(sat["tpIndex"], Json::parse("[2, 0]"));
    EXPECT_EQ(sat["antenna"]["diseqcMode"], 2);
    EXPECT_EQ(sat["antenna"]["diseqcPort"], 3);
    EXPECT_EQ(sat["antenna"]["inUse"], 1);
    EXPECT_EQ(j["satellites"][1]["antenna"]["antAux6"], 2);
    EXPECT_EQ(j["satellites"][1]["name"], "Kestrel, \"Ost\"");

    ASSERT_EQ(j["transponders"].size(), 3u);
    EXPECT_EQ(Keys(j["transponders"][0]),
              (std::vector<std::string>{"satId", "freq", "symbolRate", "polarH", "fec", "localFlag", "tpAux"}));
    EXPECT_EQ(j["transponders"][1], Json::parse(R"({"satId":9,"freq":3840,"symbolRate":30000,"polarH":0,"fec":6,"localFlag":0,"tpAux":3})"));

    ASSERT_EQ(j["tuningRecords"].size(), 2u);
    EXPECT_EQ(Keys(j["tuningRecords"][0]),
              (std::vector<std::string>{"kind", "opaqueId", "satIndex", "zero", "linkIndex", "freq", "symbolRate", "stpAux0",
                                        "polarH", "stpAux1", "fec", "stpAux2", "stpAux3", "satId"}));
    // The constant of the core library is expected unchanged, with no translation to zero in the
    // JSON.
    EXPECT_EQ(j["tuningRecords"][1]["linkIndex"], kDecodedZeroLinkIndex);
    EXPECT_EQ(j["tuningRecords"][1]["satIndex"], 1);
    EXPECT_EQ(j["tuningRecords"][1]["kind"], 1);

    ASSERT_EQ(j["services"].size(), 4u);
    EXPECT_EQ(Keys(j["services"][0]),
              (std::vector<std::string>{"serviceId", "videoPid", "audioPid", "auxPid", "pcrPid", "isRadio", "svcAux1",
                                        "svcAux2", "svcAux3", "favMask", "parentalLock", "svcAux4", "svcAux5", "scrambled",
                                        "serviceTp", "name"}));
    EXPECT_EQ(j["services"][0]["videoPid"], 0xE200);  // the whole field, high bits included
    EXPECT_EQ(j["services"][0]["audioPid"], 0x4300);
    EXPECT_EQ(j["services"][0]["parentalLock"], 1);
    // Each name byte becomes the character with the same number, so byte E9 is U+00E9 and byte 80
    // is U+0080.
    EXPECT_EQ(j["services"][1]["name"], "Caf\u00E9 \u00FF\u0080");
    EXPECT_EQ(j["services"][1]["favMask"], 0x41);
    EXPECT_EQ(j["services"][2]["name"], "0123456789abcdef");
    // A service without a tuning record is written as -1, not as the internal kNoServiceTp.
    EXPECT_EQ(j["services"][2]["serviceTp"], -1);
    EXPECT_EQ(j["services"][3]["isRadio"], 1);
    EXPECT_EQ(j["tv"], Json::parse("[0, 1, 2]"));
    EXPECT_EQ(j["radio"], Json::parse("[3]"));
    // All seven lists are present even when empty. FAV 1 holds radio row 0, which is 32768, and TV
    // row 1, and FAV 7 holds TV row 1 again.
    EXPECT_EQ(j["favourites"], Json::parse("[[32768, 1], [], [], [], [], [], [1]]"));
    // Every number is an integer.
    std::function<void(const Json&)> allIntegers = [&](const Json& v) {
        // Walks objects and arrays down to the single values. The lambda calls itself through the
        // captured variable, which is why it is a std::function and not auto.
        if (v.is_number()) {
            EXPECT_TRUE(v.is_number_integer()) << v;
        }
        if (v.is_structured())
            for (const Json& e : v) allIntegers(e);
    };
    allIntegers(j);
}

// dump then build gives the file back byte for byte, and so does resave.
TEST_F(CliTest, DumpBuildAndResaveReproduceTheFile) {
    std::vector<std::string> files;
    files.push_back(DemoFile());
    auto db = std::make_unique<Database>();
    MakeMaxModel(*db);
    files.push_back(SaveModel(*db, "max.qnd"));
    files.push_back(SaveModel(*HandMadeModel(), "hand.qnd"));
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        ModelSizes sizes = MaxModelSizes();
        // Sixteenths of the maximum: seed 1 gives an empty database, seed 4 a full one. A maximum
        // of 128 becomes 0, 8, 56 and 128. Multiplying before dividing matters, as 1 / 16 alone
        // would be 0 in integers.
        const int scale[] = {0, 1, 7, 16};
        sizes.satellites = sizes.satellites * scale[seed - 1] / 16;
        sizes.transponders = sizes.transponders * scale[seed - 1] / 16;
        sizes.tuningRecords = sizes.tuningRecords * scale[seed - 1] / 16;
        sizes.tv = sizes.tv * scale[seed - 1] / 16;
        sizes.radio = sizes.radio * scale[seed - 1] / 16;
        // Switched on for seeds 2 and 4, so a small and a full model are tested with it and the
        // others without.
        sizes.shuffleSlots = seed % 2 == 0;
        MakeRandomModel(*db, seed, sizes);
        files.push_back(SaveModel(*db, "random" + std::to_string(seed) + ".qnd"));
    }
    // The output names are reused for each file, so this loop also covers writing over an existing
    // list.
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const Bytes original = ReadBytes(file);
        const RunResult resave = Run({"resave", file, Path("resaved.qnd")});
        ASSERT_EQ(resave.exitCode, 0) << resave.err;
        EXPECT_TRUE(ReadBytes(Path("resaved.qnd")) == original);

        const RunResult dump = Run({"dump", file});
        ASSERT_EQ(dump.exitCode, 0) << dump.err;
        WriteText(Path("model.json"), dump.out);
        const RunResult build = Run({"build", Path("model.json"), Path("built.qnd")});
        ASSERT_EQ(build.exitCode, 0) << build.err;
        EXPECT_EQ(build.out, "");
        EXPECT_TRUE(ReadBytes(Path("built.qnd")) == original);
    }
}

// An edit to the dumped model and the text that must appear on stderr. The edit must break one
// rule only, or another message could come first.
struct BuildCase {
    std::string name;
    std::function<void(Json&)> edit;
    std::string message;  // what stderr names
};

class CliBuild : public CliTest, public ::testing::WithParamInterface<BuildCase> {};

// A model that breaks a value range or a rule is refused, naming the first
// offending field, and no file is written.
TEST_P(CliBuild, RefusesTheModel) {
    // The dump is taken afresh for each case, so edits do not add up.
    const RunResult dump = Run({"dump", SaveModel(*HandMadeModel(), "hand.qnd")});
    ASSERT_EQ(dump.exitCode, 0);
    Json j = Json::parse(dump.out);
    GetParam().edit(j);
    WriteText(Path("model.json"), j.dump());
    WriteText(Path("old.qnd"), "keep me");
    // Tried once with a new target and once with an existing one: the first must not be created
    // and the second must keep its content.
    ExpectFailure(Run({"build", Path("model.json"), Path("out.qnd")}), GetParam().message);
    ExpectFailure(Run({"build", Path("model.json"), Path("old.qnd")}), GetParam().message);
    EXPECT_EQ(ReadText(Path("old.qnd")), "keep me");
    EXPECT_EQ(Files(), (std::vector<std::string>{"hand.qnd", "model.json", "old.qnd"}));
}

// Most edits go just past a limit. A value of 4 needs three bits where lnbPower has two, and
// tpIndex 3 names nothing when the transponders are 0 to 2. Favourite 32769 is radio row 1 while
// there is only row 0. A favMask of 2 claims FAV 2, which has no entry.
// TransponderOfAnotherSatellite is reported at tpIndex[1], because that is where satellite 0 lists
// transponder 0.
INSTANTIATE_TEST_SUITE_P(
    Models, CliBuild,
    ::testing::Values(
        BuildCase{"LnbPowerWiderThanTwoBits", [](Json& j) { j["satellites"][0]["antenna"]["lnbPower"] = 4; },
                  "satellites[0].antenna.lnbPower: 4 does not fit in 2 bits"},
        BuildCase{"NegativeFrequency", [](Json& j) { j["transponders"][1]["freq"] = -1; }, "transponders[1].freq: -1"},
        BuildCase{"FecWiderThanFourBits", [](Json& j) { j["tuningRecords"][0]["fec"] = 16; }, "tuningRecords[0].fec"},
        BuildCase{"Opaque1BeyondSigned16", [](Json& j) { j["satellites"][0]["opaque1"] = 32768; }, "satellites[0].opaque1"},
        BuildCase{"FavMaskWiderThanSevenBits", [](Json& j) { j["services"][0]["favMask"] = 128; }, "services[0].favMask"},
        BuildCase{"FractionalNumber", [](Json& j) { j["services"][0]["pcrPid"] = 1.5; }, "services[0].pcrPid: must be an integer"},
        BuildCase{"StringForNumber", [](Json& j) { j["satellites"][1]["id"] = "9"; }, "satellites[1].id: must be an integer"},
        BuildCase{"ServiceNameOf17", [](Json& j) { j["services"][0]["name"] = "0123456789abcdefg"; }, "services[0].name: longer than 16"},
        BuildCase{"SatelliteNameOf16", [](Json& j) { j["satellites"][0]["name"] = "0123456789abcdef"; }, "satellites[0].name: longer than 15"},
        BuildCase{"NameAboveLatin1", [](Json& j) { j["services"][3]["name"] = "Radio \u0100"; }, "services[3].name: holds a character above U+00FF"},
        BuildCase{"NameWithNul", [](Json& j) { j["services"][3]["name"] = std::string("a\0b", 3); }, "services[3].name"},
        BuildCase{"MissingKey", [](Json& j) { j["services"][2].erase("scrambled"); }, "services[2].scrambled: missing"},
        BuildCase{"UnknownKey", [](Json& j) { j["transponders"][0]["lnbpower"] = 1; }, "transponders[0].lnbpower: unknown key"},
        BuildCase{"KindNotOne", [](Json& j) { j["tuningRecords"][1]["kind"] = 2; }, "tuningRecords[1].kind: 2 must be 1"},
        BuildCase{"TpIndexLengthDiffers", [](Json& j) { j["satellites"][0]["tpCount"] = 3; }, "satellites[0].tpIndex: holds 2 entries but tpCount is 3"},
        BuildCase{"TpIndexNamesNoTransponder", [](Json& j) { j["satellites"][0]["tpIndex"][1] = 3; }, "satellites[0].tpIndex[1]: names no transponder"},
        BuildCase{"TransponderOfAnotherSatellite", [](Json& j) { j["transponders"][0]["satId"] = 9; }, "satellites[0].tpIndex[1]"},
        BuildCase{"TransponderListedByNoSatellite",
                  [](Json& j) {
                      // Count and list are emptied together. Changing only one would be refused
                      // for the differing length, not for the transponder left over.
                      j["satellites"][1]["tpCount"] = 0;
                      j["satellites"][1]["tpIndex"] = Json::array();
                  },
                  "transponders[1]: no satellite lists it"},
        BuildCase{"AntennaNotInUse", [](Json& j) { j["satellites"][1]["antenna"]["inUse"] = 0; }, "satellites[1].antenna.inUse"},
        BuildCase{"AntennaIdDiffers", [](Json& j) { j["satellites"][1]["antenna"]["satId"] = 4; }, "satellites[1].antenna.satId"},
        BuildCase{"SatelliteIdTwice", [](Json& j) {
                      // The id is stored in three places. The antenna and the transponder have to
                      // follow it, so that the repeated id is the only thing wrong.
                      j["satellites"][1]["id"] = 3;
                      j["satellites"][1]["antenna"]["satId"] = 3;
                      j["transponders"][1]["satId"] = 3;
                  }, "satellites[1].id: used twice"},
        BuildCase{"SatelliteId128", [](Json& j) {
                      // 128 is the first id above the limit, and again all three places are
                      // changed so that no mismatch is reported instead.
                      j["satellites"][1]["id"] = 128;
                      j["satellites"][1]["antenna"]["satId"] = 128;
                      j["transponders"][1]["satId"] = 128;
                  }, "satellites[1].id: above 127"},
        BuildCase{"ServiceTpNamesNothing", [](Json& j) { j["services"][1]["serviceTp"] = 2; }, "services[1].serviceTp"},
        BuildCase{"TuningRecordUnused", [](Json& j) { j["services"][3]["serviceTp"] = 0; }, "tuningRecords[1]: no service uses it"},
        BuildCase{"ServiceListedTwice", [](Json& j) { j["tv"][2] = 0; }, "tv[2]: service listed twice"},
        BuildCase{"ServiceInTheWrongTable", [](Json& j) { j["services"][3]["isRadio"] = 0; }, "services[3].isRadio"},
        BuildCase{"ServicesAndTablesDisagree", [](Json& j) { j["radio"] = Json::array(); }, "services"},
        BuildCase{"FavouriteNamesNoChannel", [](Json& j) { j["favourites"][0][0] = 32769; }, "favourites[0][0]"},
        BuildCase{"FavouriteTwice", [](Json& j) { j["favourites"][6].push_back(1); }, "favourites[6][1]: entry listed twice"},
        BuildCase{"FavMaskWithoutEntry", [](Json& j) { j["services"][0]["favMask"] = 2; }, "services[0].favMask: FAV 2"},
        BuildCase{"SixFavouriteLists", [](Json& j) { j["favourites"].erase(6); }, "favourites: must be an array of 7 lists"},
        BuildCase{"FavouriteListOf151",
                  [](Json& j) {
                      j["favourites"][2] = Json::array();
                      // 151 entries, one more than a list may hold. Most of them name no channel,
                      // so the length has to be checked before the entries.
                      for (int k = 0; k < 151; ++k) j["favourites"][2].push_back(k);
                  },
                  "favourites[2]: more than 150 entries"},
        BuildCase{"TooManySatellites",
                  [](Json& j) {
                      // Two satellites plus 127 copies make 129, one above the limit. The copies
                      // repeat an id as well, but the size must be reported first.
                      for (int k = 0; k < 127; ++k) j["satellites"].push_back(j["satellites"][0]);
                  },
                  "satellites: more than 128 entries"},
        BuildCase{"NotAnObject", [](Json& j) { j = Json::array(); }, "must be an object"}),
    [](const auto& info) { return info.param.name; });

TEST_F(CliTest, BuildRefusesTextThatIsNotJson) {
    // In order: text that breaks off, a number too large for a double, a string that is not valid
    // UTF-8 and an empty file.
    for (const char* text : {"{\"satellites\": [", "{\"satellites\": 1e400}", "\"\xFF\"", ""}) {
        WriteText(Path("model.json"), text);
        ExpectFailure(Run({"build", Path("model.json"), Path("out.qnd")}), "model.json: not valid JSON");
    }
    ExpectFailure(Run({"build", Path("missing.json"), Path("out.qnd")}), "missing.json");
    EXPECT_EQ(Files(), std::vector<std::string>{"model.json"});
}

TEST_F(CliTest, BuildStoresNamesZeroPadded) {
    const RunResult dump = Run({"dump", SaveModel(*HandMadeModel(), "hand.qnd")});
    Json j = Json::parse(dump.out);
    // Shortens a name that filled all 16 bytes to three characters, so any old byte left behind it
    // would show.
    j["services"][2]["name"] = "\u00E9t\u00E9";
    WriteText(Path("model.json"), j.dump());
    ASSERT_EQ(Run({"build", Path("model.json"), Path("out.qnd")}).exitCode, 0);
    const Bytes file = ReadBytes(Path("out.qnd"));
    // The 13 elements not listed are zero, which is the padding the file must contain.
    const std::uint8_t expected[16] = {0xE9, 't', 0xE9};
    // The offset skips the 4-byte tag, the 32-byte records of services 0 and 1, and the 16 bytes
    // before the name in service 2: 4 + 64 + 16 = 84.
    EXPECT_TRUE(std::equal(expected, expected + 16, file.begin() + 4 + 2 * 32 + 16));
}

// TV 3 has no tuning record, so the fields from satellite to FEC stay empty. Radio numbers start
// again at 1. Fields with a comma or a quote are quoted and inner quotes doubled, and lines end in
// CR LF. The last column holds FAV numbers counted from 1, such as 1 7 for mask 0x41.
TEST_F(CliTest, ExportWritesChannelsAsCsv) {
    const RunResult r = Run({"export", SaveModel(*HandMadeModel(), "hand.qnd"), "--csv"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "list,number,name,satellite,frequency,polarisation,symbol rate,FEC,video PID,audio PID,PCR PID,scrambled,"
              "locked,favourite lists\r\n"
              "TV,1,Aurora TV,Meridia 19.2E,11778,H,27500,3/4,512,768,512,no,yes,\r\n"
              "TV,2,Caf\u00E9 \u00FF\u0080,Meridia 19.2E,11778,H,27500,3/4,513,769,513,yes,no,1 7\r\n"
              "TV,3,0123456789abcdef,,,,,,514,770,514,no,no,\r\n"
              "Radio,1,\"Radio \"\"Nord\"\", 1\",\"Kestrel, \"\"Ost\"\"\",3840,V,30000,9,0,771,515,no,no,1\r\n");
}

// The generator behind run.sh writes the demo and the maximum-size database.
TEST_F(CliTest, DemoGeneratorWritesValidDatabases) {
    // The path of the generator comes from the environment, so the test needs that variable set.
    // The check below stops it before a null pointer is turned into a string.
    const char* gen = std::getenv("KORVEL_DEMO_GEN");
    ASSERT_NE(gen, nullptr);
    ASSERT_EQ(RunProgram(gen, {Path("demo.qnd")}).exitCode, 0);
    ASSERT_EQ(RunProgram(gen, {Path("max.qnd"), "--max"}).exitCode, 0);
    EXPECT_EQ(ReadBytes(Path("demo.qnd")).size(), kQndFileSize);
    const RunResult demo = Run({"info", Path("demo.qnd")});
    EXPECT_NE(demo.out.find("TV channels:    240"), std::string::npos) << demo.out;
    const RunResult max = Run({"info", Path("max.qnd")});
    EXPECT_EQ(max.out,
              "satellites:     128\n"
              "transponders:   3072\n"
              "tuning records: 1200\n"
              "TV channels:    4096\n"
              "radio channels: 2048\n"
              "favourites:     FAV 1 150, FAV 2 150, FAV 3 150, FAV 4 150, FAV 5 150, FAV 6 150, FAV 7 150\n");
    // The generator follows the same convention as korvel-cli, with 2 for wrong arguments, and
    // creates nothing in that case.
    EXPECT_EQ(RunProgram(gen, {}).exitCode, 2);
    EXPECT_EQ(RunProgram(gen, {Path("a.qnd"), "--bogus"}).exitCode, 2);
    EXPECT_FALSE(fs::exists(Path("a.qnd")));
}

}  // namespace

// Every writer saves as the editor does: through links, never over a file that is
// not a regular file or that the user may not write.
TEST_F(CliTest, ResaveAndBuildSaveThroughLinksAndRefuseOtherTargets) {
    const std::string demo = DemoFile();
    const RunResult dump = Run({"dump", demo});
    WriteText(Path("model.json"), dump.out);
    fs::create_directory(Path("elsewhere"));
    WriteText(Path("elsewhere/real.qnd"), "old");
    // A relative link target is resolved from the directory of the link, not from where the
    // program runs.
    fs::create_symlink("elsewhere/real.qnd", Path("link.qnd"));
    // The target does not exist yet, so saving through this link has to create elsewhere/new.qnd.
    fs::create_symlink("elsewhere/new.qnd", Path("dangling.qnd"));
    ASSERT_EQ(::mkfifo(Path("fifo.qnd").c_str(), 0644), 0);
    WriteText(Path("locked.qnd"), "keep me");
    // Read-only for the owner too, so the save has to be refused although the directory itself
    // would allow replacing the file.
    ASSERT_EQ(::chmod(Path("locked.qnd").c_str(), 0444), 0);

    EXPECT_EQ(Run({"resave", demo, Path("link.qnd")}).exitCode, 0);
    EXPECT_EQ(Run({"build", Path("model.json"), Path("dangling.qnd")}).exitCode, 0);
    // A save that renamed a new file over the link would turn it into a regular file. Both links
    // must survive and the data must arrive at their targets.
    EXPECT_TRUE(fs::is_symlink(Path("link.qnd")));
    EXPECT_TRUE(fs::is_symlink(Path("dangling.qnd")));
    EXPECT_EQ(ReadBytes(Path("elsewhere/real.qnd")), ReadBytes(demo));
    EXPECT_EQ(ReadBytes(Path("elsewhere/new.qnd")), ReadBytes(demo));

    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"resave", demo, Path("fifo.qnd")}, {"build", Path("model.json"), Path("fifo.qnd")}})
        ExpectFailure(Run(args), "not a regular file");
    ExpectFailure(Run({"resave", demo, Path("locked.qnd")}), "permission denied");
    ExpectFailure(Run({"build", Path("model.json"), Path("locked.qnd")}), "permission denied");
    // The FIFO must still be one, neither replaced nor removed by the refused saves.
    EXPECT_EQ(fs::status(Path("fifo.qnd")).type(), fs::file_type::fifo);
    EXPECT_EQ(ReadText(Path("locked.qnd")), "keep me");
    EXPECT_EQ(Files(), (std::vector<std::string>{"dangling.qnd", "demo.qnd", "elsewhere", "fifo.qnd", "link.qnd",
                                                  "locked.qnd", "model.json"}));
}

// A FIFO that no one writes is refused at once instead of blocking the open.
TEST_F(CliTest, NonRegularInputIsRefusedWithoutBlocking) {
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
    ExpectFailure(Run({"info", Path("fifo")}), "not a regular file");
    ExpectFailure(Run({"dump", Path("fifo")}), "not a regular file");
    ExpectFailure(Run({"resave", Path("fifo"), Path("out.qnd")}), "not a regular file");
    ExpectFailure(Run({"build", Path("fifo"), Path("out.qnd")}), "not a regular file");
    EXPECT_EQ(Files(), std::vector<std::string>{"fifo"});
}

TEST_F(CliTest, BackupKeepsTheReplacedFileOnlyWhenAsked) {
    const std::string demo = DemoFile();
    // Dumped before anything is saved, so the model matches the demo and build later writes the
    // same bytes as resave.
    WriteText(Path("model.json"), Run({"dump", demo}).out);
    WriteText(Path("a.qnd"), "first");
    WriteText(Path("b.qnd"), "second");
    EXPECT_EQ(Run({"resave", demo, Path("a.qnd")}).exitCode, 0);
    EXPECT_FALSE(fs::exists(Path("a.qnd~")));

    EXPECT_EQ(Run({"resave", "--backup", demo, Path("b.qnd")}).exitCode, 0);
    // The backup has the name of the target with a tilde added and holds what the target contained
    // before this save.
    EXPECT_EQ(ReadText(Path("b.qnd~")), "second");
    EXPECT_EQ(Run({"build", Path("model.json"), Path("b.qnd"), "--backup"}).exitCode, 0);
    // The second save replaces the earlier backup. b.qnd held the demo bytes from the resave by
    // then, so the text "second" is gone from b.qnd~.
    EXPECT_EQ(ReadBytes(Path("b.qnd~")), ReadBytes(demo));
    // There is no old file to keep here, so asking for a backup is no error and makes none.
    EXPECT_EQ(Run({"build", Path("model.json"), Path("new.qnd"), "--backup"}).exitCode, 0);
    EXPECT_FALSE(fs::exists(Path("new.qnd~")));

    // A private list keeps a private backup, byte for byte.
    WriteText(Path("private.qnd"), "private");
    // Readable by the owner only. Neither the backup nor the new file may open that up to others.
    ASSERT_EQ(::chmod(Path("private.qnd").c_str(), 0600), 0);
    EXPECT_EQ(Run({"resave", "--backup", demo, Path("private.qnd")}).exitCode, 0);
    struct stat st{};
    ASSERT_EQ(::stat(Path("private.qnd~").c_str(), &st), 0);
    // st_mode also holds the file type, and the mask leaves only the permission bits and the
    // set-id and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadText(Path("private.qnd~")), "private");
    ASSERT_EQ(::stat(Path("private.qnd").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // A backup that cannot be made stops the save.
    WriteText(Path("c.qnd"), "third");
    // A directory that takes the backup's name makes the backup impossible.
    fs::create_directory(Path("c.qnd~"));
    ExpectFailure(Run({"resave", "--backup", demo, Path("c.qnd")}), "cannot keep a backup");
    EXPECT_EQ(ReadText(Path("c.qnd")), "third");
}

// The text is a function and not a string, so that inputs of up to 12 MB are built only when their
// test runs and not when the cases are registered.
struct JsonBoundCase {
    std::string name;
    std::function<std::string()> text;
    std::string message;
};

class CliJsonBounds : public CliTest, public ::testing::WithParamInterface<JsonBoundCase> {};

// Input beyond what any model needs is refused while it is read, so that no file
// under the size limit can take long or much memory.
TEST_P(CliJsonBounds, RefusesTheInput) {
    WriteText(Path("model.json"), GetParam().text());
    ExpectFailure(Run({"build", Path("model.json"), Path("out.qnd")}), GetParam().message);
    EXPECT_EQ(Files(), std::vector<std::string>{"model.json"});
}

// Puts the separator between the units and not after the last one, so unit 0, n = 3 and a comma
// give 0,0,0. With n = 0 the result is empty.
std::string Repeat(const std::string& unit, std::size_t n, const std::string& separator = "") {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += (i ? separator : "") + unit;
    return text;
}

// The deepest model part, an antenna, is at level 4: object, satellites, satellite, antenna. The
// first case reaches 5. The array limit of 6144 equals 4096 TV plus 2048 radio channels.
// ManyValues has 100 arrays of 6000, each within that limit but 600000 values together. The last
// case is a short object padded with spaces, so only its size can be the reason.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CliJsonBounds,
    ::testing::Values(
        JsonBoundCase{"DeeperThanTheModel", [] { return "{\"favourites\":[[[[]]]]}"; }, "nested deeper than 4 levels"},
        JsonBoundCase{"ManyOpeningBrackets", [] { return std::string(1000000, '['); }, "nested deeper than 4 levels"},
        JsonBoundCase{"ObjectOfManyKeys",
                      [] {
                          std::string text = "{";
                          // Gives {"k0":0,"k1":0 and so on up to k39. With 40 keys the limit of 32
                          // is passed, and the message must be about the number of keys, not about
                          // an unknown one.
                          for (int i = 0; i < 40; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
                          return text + "}";
                      },
                      "an object with more than 32 keys"},
        JsonBoundCase{"DuplicateKey", [] { return "{\"tv\":[],\"radio\":[],\"tv\":[1]}"; }, "\"tv\" appears twice"},
        JsonBoundCase{"LongArray", [] { return "{\"tv\":[" + Repeat("0", 6145, ",") + "]}"; },
                      "an array with more than 6144 entries"},
        JsonBoundCase{"ManyValues", [] { return "{\"a\":[" + Repeat("[" + Repeat("0", 6000, ",") + "]", 100, ",") + "]}"; },
                      "more than 500000 values"},
        JsonBoundCase{"LargerThanTheLimit", [] { return "{}" + std::string(12 * 1024 * 1024, ' '); },
                      "too large for a channel database model"}),
    [](const auto& info) { return info.param.name; });
