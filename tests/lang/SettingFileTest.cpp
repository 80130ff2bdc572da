// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "core/lang/LanguageFile.h"

using namespace korvel;
namespace fs = std::filesystem;

namespace {

// Checks how the chosen language file's path is stored in and read from a one-line setting file,
// and how language files are read and listed. Each test works on real files in its own temporary
// directory, which SetUp creates and TearDown deletes. Tests either put raw bytes in place with
// write and let the code under test read them, or store a path with WriteSettingFile and look at
// the bytes with read. WriteSettingFile returns an error text, empty on success, and
// ReadSettingFile returns no value when there is no file it can read.
class SettingFileTest : public testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "korvel-lang-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer, and m_dir is set only after it has succeeded.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        // The error code overload doesn't throw, so a failed clean-up can't end the test run.
        fs::remove_all(m_dir, ec);
    }
    std::string file(const std::string& name) const { return m_dir + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file before the next call reads it. Binary mode keeps "\r\n" as given.
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string m_dir;
};

// No value is different from an empty path, which is what an existing but empty file gives.
TEST_F(SettingFileTest, MissingFileMeansNoLanguage) { EXPECT_EQ(ReadSettingFile(m_dir), std::nullopt); }

TEST_F(SettingFileTest, DirectoryInItsPlaceMeansNoLanguage) {
    fs::create_directory(file(kSettingFileName));
    EXPECT_EQ(ReadSettingFile(m_dir), std::nullopt);
}

TEST_F(SettingFileTest, WrittenPathReadsBack) {
    const std::string path = "/home/anna/Sprachen/Fran\xC3\xA7" "ais.lng";
    ASSERT_EQ(WriteSettingFile(m_dir, path), "");
    EXPECT_EQ(read(kSettingFileName), path + "\n");
    EXPECT_EQ(ReadSettingFile(m_dir), path);
    // A slash at the end of the directory must lead to the same file, and the new path replaces
    // the old one.
    ASSERT_EQ(WriteSettingFile(m_dir + "/", "/b.lng"), "");
    EXPECT_EQ(ReadSettingFile(m_dir), "/b.lng");
}

struct SettingCase {
    const char* name;
    std::string content;
    std::string path;
};

std::ostream& operator<<(std::ostream& os, const SettingCase& c) { return os << c.name; }

// Adds the parameter to the existing fixture, so each case gets its own temporary directory too.
class SettingLineTest : public SettingFileTest, public testing::WithParamInterface<SettingCase> {};

TEST_P(SettingLineTest, FirstLineIsThePath) {
    write(kSettingFileName, GetParam().content);
    EXPECT_EQ(ReadSettingFile(m_dir), GetParam().path);
}

// A plain line is cut at 99 bytes: the slash and 120 letters make 121, of which the slash and 98
// letters remain. A byte that isn't valid UTF-8, such as \xE7, is converted from Windows-1252,
// while valid UTF-8 is left alone.
INSTANTIATE_TEST_SUITE_P(
    Lines, SettingLineTest,
    testing::Values(SettingCase{"CrLf", "/a/b.lng\r\n/c/d.lng\r\n", "/a/b.lng"},
                    SettingCase{"NoLineBreak", "/a/b.lng", "/a/b.lng"},
                    SettingCase{"Empty", "", ""},
                    SettingCase{"LongerThan99Cut", "/" + std::string(120, 'p') + "\n", "/" + std::string(98, 'p')},
                    SettingCase{"Windows1252", "/a/Fran\xE7" "ais.lng\n", "/a/Fran\xC3\xA7" "ais.lng"},
                    SettingCase{"Utf8", "/a/Espa\xC3\xB1ol.lng\n", "/a/Espa\xC3\xB1ol.lng"}),
    [](const testing::TestParamInfo<SettingCase>& info) { return std::string(info.param.name); });

// Every path the editor can load comes back as it was: a plain line where the
// original's reading gives it back, the encoded line otherwise.
TEST_F(SettingFileTest, AnyPathReadsBack) {
    const std::string longPath = "/" + std::string(4000, 'p') + "/Deutsch.lng";
    // The flag says whether the file must hold the path itself. The limit is exact: 99 bytes stay
    // plain and 100 are encoded. Tabs, line breaks and invalid UTF-8 force encoding because plain
    // reading would change them; blanks and percent signs alone don't.
    const std::pair<std::string, bool> paths[] = {
        {"/" + std::string(98, 'p'), true},
        {"/" + std::string(99, 'p'), false},
        {longPath, false},
        {"/a\tb.lng", false},
        {"/a\nb.lng", false},
        {"/a\r", false},
        {"/bad\xE9.lng", false},  // a Latin-1 byte: not UTF-8
        {"/ Leerzeichen /x.lng ", true},
        {"/50%25/korvel-path-encoded:x", true},
        {std::string(kSettingEncodedPrefix) + "2F", false},  // looks encoded: must be encoded itself
        {std::string("/\x01\x7F\xFF%", 5), false},
    };
    for (const auto& [path, plain] : paths) {
        ASSERT_EQ(WriteSettingFile(m_dir, path), "") << path;
        EXPECT_EQ(ReadSettingFile(m_dir), path) << path;
        // For an encoded path this only asks that the file differs from the plain line; the check
        // above proves that it decodes correctly.
        EXPECT_EQ(read(kSettingFileName) == path + "\n", plain) << read(kSettingFileName);
    }
    EXPECT_NE(WriteSettingFile(m_dir, ""), "");
    // An empty path is refused without touching the file, so the last path of the list is still
    // there.
    EXPECT_EQ(ReadSettingFile(m_dir), std::string("/\x01\x7F\xFF%", 5));
}

// An encoded line whose escapes are broken is read as a plain line, which names no file.
TEST_F(SettingFileTest, BrokenEncodedLineIsReadPlain) {
    // An escape cut short, one with a letter that isn't a hex digit, and the prefix with nothing
    // after it.
    for (const char* tail : {"%2", "%G0", ""}) {
        const std::string line = std::string(kSettingEncodedPrefix) + tail;
        write(kSettingFileName, line + "\n");
        EXPECT_EQ(ReadSettingFile(m_dir), line) << tail;
    }
}

TEST_F(SettingFileTest, UnwritableDirectoryGivesAnError) {
    EXPECT_NE(WriteSettingFile(m_dir + "/missing", "/a.lng"), "");
    // A failed write must not create the directory as a side effect.
    EXPECT_FALSE(fs::exists(m_dir + "/missing"));
}

TEST_F(SettingFileTest, ReadLanguageFileRefusesWhatIsNotASmallRegularFile) {
    // Opening a FIFO that has no writer normally blocks, so a reader that did that would hang here
    // and not just fail.
    ASSERT_EQ(::mkfifo(file("fifo.lng").c_str(), 0600), 0);
    fs::create_directory(file("dir.lng"));
    write("big.lng", std::string(kLanguageFileMaxBytes + 1, ' '));
    // The last line with its leading line break is 17 bytes, so the file has exactly the maximum
    // size, one byte less than big.lng. Its text also ends without a line break.
    write("limit.lng", std::string(kLanguageFileMaxBytes - 17, ' ') + "\nSTRING 000 Datei");
    const std::pair<const char*, ReadFailure> refused[] = {{"fifo.lng", ReadFailure::Other},
                                                            {"dir.lng", ReadFailure::Other},
                                                            {"big.lng", ReadFailure::TooLarge},
                                                            {"missing.lng", ReadFailure::Missing}};
    for (const auto& [name, failure] : refused) {
        const LanguageReadResult r = ReadLanguageFile(file(name));
        EXPECT_FALSE(r.ok) << name;
        EXPECT_EQ(r.failure, failure) << name;
        // The message has to name the full path, whatever the reason for the failure.
        EXPECT_NE(r.error.find(file(name)), std::string::npos) << r.error;
    }
    const LanguageReadResult limit = ReadLanguageFile(file("limit.lng"));
    ASSERT_TRUE(limit.ok) << limit.error;
    ASSERT_NE(limit.table.text(0), nullptr);
    // The blank at the end is added by loading; the file ends in "Datei".
    EXPECT_EQ(*limit.table.text(0), "Datei ");
}

TEST_F(SettingFileTest, ListsLanguageFilesByName) {
    write("Zulu.LNG", "");
    write("Alpha.lng", "");
    write("notes.txt", "");
    fs::create_directory(file("Dir.lng"));
    // The extension counts in either case and is left out of the name. Zulu is written first but
    // listed last, and the directory is skipped in spite of its ending.
    const auto files = ListLanguageFiles(m_dir);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, "Alpha");
    EXPECT_EQ(files[0].path, file("Alpha.lng"));
    EXPECT_EQ(files[1].name, "Zulu");
    // A missing directory gives an empty list, not an error.
    EXPECT_TRUE(ListLanguageFiles(m_dir + "/missing").empty());
}

}  // namespace
