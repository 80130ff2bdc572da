// SPDX-License-Identifier: GPL-3.0-or-later
// korvel-cli with --charset: names in the user's alphabet in dump, build, export
// and diff, byte for byte back, unknown sets and characters a set cannot store.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "core/DemoModel.h"
#include "core/ImageCodec.h"
#include "core/QndFile.h"
#include "core/charset/Charset.h"

using namespace korvel;
using Json = nlohmann::ordered_json;

namespace {

// Builds list files whose names are encoded in a chosen character set, runs the command line
// program on them and checks what comes out as UTF-8 text or as bytes. ListFile prepares the input
// for the tests that need a list: it encodes the given names into the first TV channels of the
// demo model and writes the file. The tests then dump, export, edit, build, import or diff that
// file, passing the same set to each step, since bytes written under one set read as other letters
// under another. The name at index 2 matters: tests look it up as the third TV channel.
const std::vector<std::string> kCyrillic = {"Первый канал", "Россия 1", "НТВ", "Культура"};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Shared base of the plain and the parameterised tests here, so that they all get the same list
// file from ListFile.
class CharsetCli : public test::CliFixture {
protected:
    // The demo list whose first TV channels are named `names` in `set`, and whose
    // next 17 channels hold every byte 0x01..0xFF; its first satellite is "Спутник"
    // where the set can store it.
    std::string ListFile(const char* set, const std::vector<std::string>& names, const std::string& file) const {
        auto db = std::make_unique<Database>();
        MakeDemoModel(*db);
        // The result is dereferenced at once, so `set` has to be a name that FindCharset knows.
        const Charset& cs = *FindCharset(set);
        // Goes from a row of the TV table to the service it names and returns a reference, so that
        // writing to the result changes the record inside db.
        const auto tvName = [&db](int row) -> Name& {
            return db->m_Service[db->m_ServiceTable[kListTv].entry[row]].name;
        };
        // Each name must be storable in the set, because the encoded bytes are taken without a
        // check. The satellite name below is tested first, as it is Cyrillic whatever the set.
        for (std::size_t i = 0; i < names.size(); ++i) SetName(tvName(static_cast<int>(i)), *EncodeText(cs, names[i]).bytes);
        // Spreads 255 byte values over 17 names, 15 to a name. Byte 1 goes to position 0 of the
        // first channel after `names`, byte 16 to position 0 of the next, and byte 255 to position
        // 14 of the seventeenth (254 / 15 = 16, 254 % 15 = 14). Zero is left out because it pads
        // short names.
        for (int b = 1; b < 256; ++b) tvName(static_cast<int>(names.size()) + (b - 1) / 15)[(b - 1) % 15] = static_cast<std::uint8_t>(b);
        if (const EncodedText sat = EncodeText(cs, "Спутник"); sat.bytes) SetName(db->m_Sat[0].name, *sat.bytes);
        // WriteQndFile returns an error text, and an empty one means the file was written.
        EXPECT_EQ(WriteQndFile(Path(file), EncodeImage(*db)), "");
        return Path(file);
    }
};

class CharsetRoundTrip : public CharsetCli, public ::testing::WithParamInterface<const char*> {};

// dump --charset | build --charset gives the same file, every byte included.
TEST_P(CharsetRoundTrip, DumpAndBuildGiveTheSameFile) {
    // With no names given, the channels holding the byte values start at TV row 0.
    const std::string list = ListFile(GetParam(), {}, "list.qnd");
    const test::ProcessResult dump = RunCli({"dump", "--charset", GetParam(), list});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    WriteText(Path("model.json"), dump.out);
    const test::ProcessResult build = RunCli({"build", "--charset", GetParam(), Path("model.json"), Path("built.qnd")});
    ASSERT_EQ(build.exitCode, 0) << build.err;
    // Compared inside EXPECT_TRUE so that a mismatch does not print two whole binary files.
    EXPECT_TRUE(ReadText(Path("built.qnd")) == ReadText(list));
}

INSTANTIATE_TEST_SUITE_P(Sets, CharsetRoundTrip,
                         ::testing::Values("windows-1251", "windows-1253", "windows-1254", "windows-1252", "koi8-r",
                                           "iso-8859-7", "windows-1258"),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in a test
                             // name, so windows-1251 becomes windows_1251.
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// One set with names it can store. At least two names are needed, because the test renames the
// first channel to the second name, and they must differ for diff to report a change.
struct AlphabetCase {
    const char* set;
    std::vector<std::string> names;
};

class CharsetNames : public CharsetCli, public ::testing::WithParamInterface<AlphabetCase> {};

// The names come out as the set's text in the JSON, the CSV and the diff.
TEST_P(CharsetNames, AreTheSetsTextInDumpExportAndDiff) {
    const AlphabetCase& c = GetParam();
    const std::string list = ListFile(c.set, c.names, "list.qnd");

    const test::ProcessResult dump = RunCli({"dump", list, "--charset", c.set});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const Json model = Json::parse(dump.out);
    // The tv array holds indexes into services, so the record of the first channel has to be
    // looked up through it.
    const int first = model["tv"][0].get<int>();
    EXPECT_EQ(model["services"][first]["name"], c.names[0]);

    const test::ProcessResult csv = RunCli({"export", list, "--csv", "--charset", c.set});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    // The commas on both sides make this match a whole CSV field and not part of a longer name. It
    // works because none of the names needs quoting.
    for (const std::string& name : c.names) EXPECT_NE(csv.out.find("," + name + ","), std::string::npos) << name;

    // The second file has the first channel renamed to the second's name.
    Json renamed = model;
    renamed["services"][first]["name"] = c.names[1];
    WriteText(Path("renamed.json"), renamed.dump());
    ASSERT_EQ(RunCli({"build", "--charset", c.set, Path("renamed.json"), Path("renamed.qnd")}).exitCode, 0);
    const test::ProcessResult diff = RunCli({"diff", list, Path("renamed.qnd"), "--charset", c.set});
    // diff exits with 1 when the files differ, so 1 is the expected result here and not a failure.
    EXPECT_EQ(diff.exitCode, 1) << diff.err;
    EXPECT_NE(diff.out.find("name \"" + c.names[0] + "\" -> \"" + c.names[1] + "\""), std::string::npos) << diff.out;
}

// substr(8) drops the prefix "windows-" and leaves 1251, 1253 or 1254 as the test name, which also
// removes the hyphen.
INSTANTIATE_TEST_SUITE_P(
    Sets, CharsetNames,
    ::testing::Values(AlphabetCase{"windows-1251", kCyrillic},
                      AlphabetCase{"windows-1253", {"ΕΡΤ1", "Σκάι", "Άλφα"}},
                      AlphabetCase{"windows-1254", {"İstanbul TV", "Işık", "Habertürk"}}),
    [](const auto& info) { return std::string(info.param.set).substr(8); });

// Without the option names stay one character U+0000..U+00FF per byte, as before.
TEST_F(CharsetCli, WithoutTheOptionNamesAreByteForByte) {
    const std::string list = ListFile("windows-1251", kCyrillic, "list.qnd");
    const test::ProcessResult dump = RunCli({"dump", list});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const Json model = Json::parse(dump.out);
    // "НТВ" is the bytes CD D2 C2.
    EXPECT_EQ(model["services"][model["tv"][2].get<int>()]["name"], "\u00CD\u00D2\u00C2");
    const test::ProcessResult csv = RunCli({"export", list, "--csv"});
    EXPECT_NE(csv.out.find(",\u00CD\u00D2\u00C2,"), std::string::npos);
}

// A byte the set leaves undefined is shown as the byte, like a control character.
TEST_F(CharsetCli, DiffShowsAnUndefinedByteAsItsValue) {
    // The euro sign is byte 0x80 in windows-1252, while 0x81 has no character there. U+F781 in the
    // second file stands for that raw byte 0x81, so the two lists differ in one byte of one name.
    const std::string a = ListFile("windows-1252", {"Kanal \u20AC"}, "a.qnd");
    const std::string b = ListFile("windows-1252", {"Kanal \uF781"}, "b.qnd");
    const test::ProcessResult r = RunCli({"diff", "--charset", "windows-1252", a, b});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.out.find("name \"Kanal \u20AC\" -> \"Kanal \\x81\""), std::string::npos) << r.out;
}

struct UnknownCase {
    const char* label;
    std::vector<std::string> args;  // LIST: the list file
};

class CharsetUnknown : public CharsetCli, public ::testing::WithParamInterface<UnknownCase> {};

TEST_P(CharsetUnknown, IsAUsageError) {
    const std::string list = ListFile("windows-1252", {}, "list.qnd");
    // An empty object is no usable model. Exit code 2 with the message about the set shows that
    // the option is refused before the model's content matters.
    WriteText(Path("model.json"), "{}");
    std::vector<std::string> args = GetParam().args;
    // The parameters are created before any fixture exists, so they carry the word LIST and the
    // real path is filled in here.
    for (std::string& a : args)
        if (a == "LIST") a = list;
    const test::ProcessResult r = RunCli(args);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("unknown character set \"cp1259\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Usage"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(Path("out.qnd")));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CharsetUnknown,
    ::testing::Values(UnknownCase{"Dump", {"dump", "LIST", "--charset", "cp1259"}},
                      UnknownCase{"Build", {"build", "--charset", "cp1259", "model.json", "out.qnd"}},
                      UnknownCase{"Export", {"export", "--csv", "LIST", "--charset", "cp1259"}},
                      UnknownCase{"Diff", {"diff", "LIST", "LIST", "--charset", "cp1259"}},
                      UnknownCase{"ImportCsv", {"import-csv", "LIST", "model.json", "out.qnd", "--charset", "cp1259"}}),
    [](const auto& info) { return std::string(info.param.label); });

// One edit to record 1 of the chosen array, and the text that stderr must contain.
struct UnstorableCase {
    const char* label;
    const char* array;  // "satellites" or "services"
    const char* name;   // UTF-8
    const char* message;
};

class CharsetUnstorable : public CharsetCli, public ::testing::WithParamInterface<UnstorableCase> {};

// A character the set has no byte for fails the build, naming record, field and character.
TEST_P(CharsetUnstorable, FailsTheBuildNamingTheCharacter) {
    const UnstorableCase& c = GetParam();
    const std::string list = ListFile("windows-1251", kCyrillic, "list.qnd");
    Json model = Json::parse(RunCli({"dump", "--charset", "windows-1251", list}).out);
    model[c.array][1]["name"] = c.name;
    WriteText(Path("model.json"), model.dump());
    const test::ProcessResult r = RunCli({"build", "--charset", "windows-1251", Path("model.json"), Path("out.qnd")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Exactly one line break means one message, without the usage text that a wrong option would
    // bring.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(std::filesystem::exists(Path("out.qnd")));
}

INSTANTIATE_TEST_SUITE_P(
    Names, CharsetUnstorable,
    ::testing::Values(UnstorableCase{"Umlaut", "services", "Звезда ä",
                                     "services[1].name: \"ä\" (U+00E4) cannot be stored in Windows-1251"},
                      UnstorableCase{"Satellite", "satellites", "Ωmega",
                                     "satellites[1].name: \"Ω\" (U+03A9) cannot be stored in Windows-1251"},
                      UnstorableCase{"UndefinedByteOfAnotherSet", "services", "\uF781",
                                     "services[1].name: (U+F781) cannot be stored in Windows-1251"},
                      UnstorableCase{"TooLong", "services", "Звезда Звезда Зве", "services[1].name: longer than 16"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(CharsetCli, CharsetsListsEveryNameWithItsTitle) {
    const test::ProcessResult r = RunCli({"charsets"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // One line for each set, with no heading.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), static_cast<long>(AllCharsets().size()));
    for (const Charset* set : AllCharsets()) {
        // The space after the name keeps it from matching the start of a longer name.
        const std::size_t at = r.out.find(std::string(set->name) + " ");
        ASSERT_NE(at, std::string::npos) << set->name;
        // Cuts out the rest of the line from the name on, so that a title on another line does not
        // count.
        EXPECT_EQ(r.out.substr(at, r.out.find('\n', at) - at).find(set->title) != std::string::npos, true);
    }
}

// The CSV comes back with --charset, and a name the set cannot store is refused
// naming line, channel and character.
TEST_F(CharsetCli, ImportCsvReadsNamesInTheSet) {
    const std::string list = ListFile("windows-1251", kCyrillic, "list.qnd");
    std::string csv = RunCli({"export", "--csv", "--charset", "windows-1251", list}).out;
    // Matches the name as a whole field, and the check below stops the test before replace would
    // get an invalid position.
    const std::size_t at = csv.find(",НТВ,");
    ASSERT_NE(at, std::string::npos);
    csv.replace(at, std::string(",НТВ,").size(), ",Звезда,");
    WriteText(Path("list.csv"), csv);
    const test::ProcessResult ok =
        RunCli({"import-csv", list, Path("list.csv"), Path("out.qnd"), "--charset", "windows-1251"});
    ASSERT_EQ(ok.exitCode, 0) << ok.err;
    const QndLoadResult out = LoadQndFile(Path("out.qnd"));
    ASSERT_TRUE(out.ok);
    // Reads the stored bytes through the library instead of a second CLI run, so an error made
    // alike in import and export would still show. It also uses the other name of the set, cp1251.
    EXPECT_EQ(DecodeName(*FindCharset("cp1251"), out.database->m_Service[out.database->m_ServiceTable[kListTv].entry[2]].name),
              "Звезда");

    // Edits the text that already holds the first replacement, so the same channel, TV 3, is
    // changed again.
    csv.replace(csv.find(",Звезда,"), std::string(",Звезда,").size(), ",Zäk,");
    WriteText(Path("list.csv"), csv);
    const test::ProcessResult refused =
        RunCli({"import-csv", list, Path("list.csv"), Path("refused.qnd"), "--charset", "windows-1251"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("line 4: channel TV 3"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("(U+00E4) cannot be stored in Windows-1251"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(Path("refused.qnd")));
}

}  // namespace
