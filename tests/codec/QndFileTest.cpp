// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/FileAccess.h"
#include "core/ImageCodec.h"
#include "core/QndFile.h"
#include "core/TextTable.h"

using namespace korvel;
using namespace korvel::image;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

class TempDir {
public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "korvel-qnd-XXXXXX").string();
        m_path = ::mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_path, ec);
    }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_path)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// An image whose every byte differs from the empty pattern.
Bytes PatternImage() {
    Bytes img(kImageSize);
    for (std::size_t i = 0; i < img.size(); ++i) img[i] = static_cast<std::uint8_t>(0x11 + i % 0xE0);
    return img;
}

struct LengthCase {
    std::string name;
    std::size_t imageBytes;  // bytes of the image behind the tag
};

class QndLength : public ::testing::TestWithParam<LengthCase> {};

// The file's bytes, then the empty pattern; never anything else.
TEST_P(QndLength, ShortAndLongFilesGiveTheBytesTheyHold) {
    const Bytes pattern = PatternImage();
    Bytes file = {'V', '0', '0', '1'};
    for (std::size_t i = 0; i < GetParam().imageBytes; ++i) file.push_back(i < kImageSize ? pattern[i] : 0x77);
    const QndReadResult r = ParseQnd(file);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.image.size(), kImageSize);
    const Bytes empty = MakeEmptyImage();
    for (std::size_t i = 0; i < kImageSize; ++i)
        ASSERT_EQ(r.image[i], i < GetParam().imageBytes ? pattern[i] : empty[i]) << "offset " << i;
}

INSTANTIATE_TEST_SUITE_P(Lengths, QndLength,
                         ::testing::Values(LengthCase{"TagOnly", 0}, LengthCase{"OneByte", 1},
                                           LengthCase{"UpToTheAntennas", kEmptyFfEnd + 5},
                                           LengthCase{"OneShort", kImageSize - 1}, LengthCase{"Exact", kImageSize},
                                           LengthCase{"Longer", kImageSize + 1000}),
                         [](const auto& info) { return info.param.name; });

TEST(QndRead, MissingOrWrongTagIsAnError) {
    const std::vector<Bytes> files = {
        {}, {'V'}, {'V', '0', '0'}, {'V', '0', '0', '2'}, {'v', '0', '0', '1'}, {'V', '0', '0', '2', 0, 0, 0},
        Bytes(kQndFileSize, 0xFF),
    };
    for (const Bytes& f : files) {
        const QndReadResult r = ParseQnd(f);
        EXPECT_FALSE(r.ok) << f.size();
        EXPECT_NE(r.error.find("V001"), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

// An error in the language of its texts: the form and our reasons translated, the file
// (even one holding ": ") and the system's reason as they are, a backup's cause in the
// language too. A translation without the English's fields gives the English form;
// any other text stays as it is.
TEST(FileErrors, InTheLanguageOfTheirTexts) {
    FileErrorFormats german = TextStrings(kFileErrorTexts);
    const auto set = [&german](FileErrorText t, const char* text) { german[static_cast<std::size_t>(t)] = text; };
    set(FileErrorText::Open, "%1 kann nicht ge\xC3\xB6" "ffnet werden: %2");
    set(FileErrorText::Create, "%1 kann nicht angelegt werden: %2");
    set(FileErrorText::Read, "%1 nicht lesbar: %2");
    set(FileErrorText::KeepBackup, "Keine Sicherung von %1: %2");
    set(FileErrorText::Directory, "ein Ordner");
    set(FileErrorText::Larger, "gr\xC3\xB6\xC3\x9F" "er als %1 Bytes");
    set(FileErrorText::Save, "%1 nicht gespeichert");  // the reason left out
    set(FileErrorText::FollowLink, "dem Verweis %1 kann nicht gefolgt werden: %2");
    set(FileErrorText::LinkChanged, "er hat sich ge\xC3\xA4ndert");
    set(FileErrorText::NotChannelDatabase, "keine Kanalliste");
    TempDir dir;
    const std::string missing = (dir.Path() / "a: b.qnd").string();
    Bytes bytes;
    const std::string wrongTag = (dir.Path() / "w.qnd").string();
    std::ofstream(wrongTag) << "V002";
    const std::pair<std::string, std::string> cases[] = {
        {ReadRegularFile(missing, 10, bytes),
         missing + " kann nicht ge\xC3\xB6" "ffnet werden: " + std::strerror(ENOENT)},
        {ReadRegularFile(dir.Path().string(), 10, bytes), dir.Path().string() + " kann nicht ge\xC3\xB6" "ffnet werden: ein Ordner"},
        {"cannot read /d/a.qnd: larger than 10 bytes", "/d/a.qnd nicht lesbar: gr\xC3\xB6\xC3\x9F" "er als 10 Bytes"},
        {"cannot keep a backup of /d/a.qnd (nothing was saved): cannot create a.qnd~ in /d: Permission denied",
         "Keine Sicherung von /d/a.qnd: a.qnd~ in /d kann nicht angelegt werden: Permission denied"},
        {"cannot save /d/a.qnd: it is a directory", "cannot save /d/a.qnd: ein Ordner"},
        {LoadQndFile(missing).error, missing + " kann nicht ge\xC3\xB6" "ffnet werden: " + std::strerror(ENOENT)},
        {LoadQndFile(wrongTag).error, wrongTag + ": keine Kanalliste"},
        {"cannot follow the link /d/a: it changed", "dem Verweis /d/a kann nicht gefolgt werden: er hat sich ge\xC3\xA4ndert"},
        {"/d/a.qnd: not a channel database", "/d/a.qnd: not a channel database"},  // not our text: as it is
    };
    for (const auto& [error, shown] : cases) {
        EXPECT_EQ(FileErrorIn(error, german), shown);
        EXPECT_EQ(FileErrorIn(error, TextStrings(kFileErrorTexts)), error);
    }
}

TEST(QndRead, FilesOnDisk) {
    TempDir dir;
    const Bytes img = PatternImage();
    ASSERT_EQ(WriteQndFile(dir.File("a.qnd"), img), "");
    const Bytes stored = ReadAll(dir.File("a.qnd"));
    ASSERT_EQ(stored.size(), kQndFileSize);
    EXPECT_EQ(std::string(stored.begin(), stored.begin() + 4), "V001");
    const QndReadResult r = ReadQndFile(dir.File("a.qnd"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.image, img);

    const QndReadResult missing = ReadQndFile(dir.File("missing.qnd"));
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("missing.qnd"), std::string::npos);
    EXPECT_FALSE(ReadQndFile(dir.Path().string()).ok);

    WriteAll(dir.File("short.qnd"), {'V', '0', '0'});
    EXPECT_FALSE(ReadQndFile(dir.File("short.qnd")).ok);
}

TEST(QndWrite, ReplacesTheFileAndKeepsItsPermissions) {
    TempDir dir;
    const std::string path = dir.File("db.qnd");
    WriteAll(path, {'o', 'l', 'd'});
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(WriteQndFile(path, MakeEmptyImage()), "");
    EXPECT_EQ(ReadAll(path).size(), kQndFileSize);
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"db.qnd"});
}

// Runs body in a child process and returns its exit status (128 + signal when killed),
// for what changes the whole process: limits, signal actions, the user.
int InChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A write past the file-size limit fails part-way, even for root: with SIGXFSZ at
// its default action the save still returns an error instead of the process being
// killed, and leaves the old file as it was and no temporary behind.
TEST(QndWrite, FileSizeLimitIsAnErrorAndLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.File("db.qnd");
    const Bytes old = {'V', '0', '0', '1', 1, 2, 3};
    WriteAll(path, old);
    const int status = InChild([&] {
        std::signal(SIGXFSZ, SIG_DFL);
        struct rlimit small{};
        ::getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 4096;
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return 3;
        const std::string error = WriteQndFile(path, PatternImage());
        return error.find("file-size limit") != std::string::npos ? 0 : 4;
    });
    EXPECT_EQ(status, 0) << "4: no error or another message; above 128: killed by a signal";
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"db.qnd"});
}

// Wherever a kill lands in a save of a new file, the directory holds either nothing
// or the complete file: the data has no name until it is whole.
TEST(QndWrite, KilledSaveLeavesNoTemporaryBehind) {
    TempDir dir;
    const std::string path = dir.File("big.bin");
    const std::vector<std::uint8_t> bytes(64 * 1024 * 1024, 0x5A);
    for (const int delayMs : {1, 20}) {
        const pid_t pid = ::fork();
        if (pid == 0) ::_exit(WriteFileAtomically(path, bytes).empty() ? 0 : 1);
        ::usleep(static_cast<useconds_t>(delayMs) * 1000);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const std::vector<std::string> entries = dir.Entries();
        if (entries.empty()) continue;
        EXPECT_EQ(entries, std::vector<std::string>{"big.bin"}) << "after " << delayMs << " ms";
        EXPECT_EQ(fs::file_size(path), bytes.size());
        fs::remove(path);
    }
}

// A save killed between linking its finished file under a hidden name and the rename
// leaves that file. The next save into the directory removes such leftovers of the
// user's own once they are a minute old (a younger one may be a save under way), and
// touches nothing else that looks like one.
TEST(QndWrite, NextSaveRemovesOldLeftoversOfOurOwn) {
    TempDir dir;
    TempDir outside;
    const std::string victim = outside.File("victim.qnd");
    WriteAll(victim, {'k', 'e', 'e', 'p'});
    enum Kind { File, Link, Directory, OthersFile };
    struct Planted {
        std::string name;
        Kind kind;
        int ageSeconds;
        bool stays;
    };
    std::vector<Planted> planted = {
        {".korvel-save-AbCdEf123456", File, 120, false},  // left by the unnamed way
        {".korvel-save-Xy12Zq", File, 3600, false},       // left by the named way
        {".korvel-save-young0000000", File, 30, true},
        {".korvel-save-link00000000", Link, 120, true},
        {".korvel-save-dir000000000", Directory, 120, true},
        {"korvel-save-nodot0000000", File, 120, true},
        {"db.qnd~", File, 120, true},
    };
    if (::geteuid() == 0) planted.push_back({".korvel-save-others00000", OthersFile, 120, true});
    const std::string path = dir.File("db.qnd");
    WriteAll(path, {'o', 'l', 'd'});
    std::vector<std::string> expected = {"db.qnd"};
    for (const Planted& p : planted) {
        const std::string at = dir.File(p.name);
        bool made = true;
        if (p.kind == Link) made = ::symlink(victim.c_str(), at.c_str()) == 0;
        if (p.kind == Directory) made = ::mkdir(at.c_str(), 0700) == 0;
        if (p.kind == File || p.kind == OthersFile) WriteAll(at, {'x'});
        if (p.kind == OthersFile) made = ::chown(at.c_str(), 65534, 65534) == 0;
        ASSERT_TRUE(made) << p.name;
        timespec times[2] = {};
        ASSERT_EQ(::clock_gettime(CLOCK_REALTIME, &times[0]), 0);
        times[0].tv_sec -= p.ageSeconds;
        times[1] = times[0];
        ASSERT_EQ(::utimensat(AT_FDCWD, at.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << p.name;
        if (p.stays) expected.push_back(p.name);
    }
    std::sort(expected.begin(), expected.end());

    ASSERT_EQ(WriteQndFile(path, PatternImage()), "");
    EXPECT_EQ(dir.Entries(), expected);
    EXPECT_EQ(ReadAll(victim), (Bytes{'k', 'e', 'e', 'p'}));
    EXPECT_EQ(ReadQndFile(path).image, PatternImage());
}

TEST(QndWrite, MissingDirectoryOrDirectoryInTheWayIsAnError) {
    TempDir dir;
    EXPECT_NE(WriteQndFile(dir.File("no/such/dir/db.qnd"), MakeEmptyImage()), "");
    // A directory in the way of the target stays as it is.
    fs::create_directory(dir.File("taken.qnd"));
    EXPECT_NE(WriteQndFile(dir.File("taken.qnd"), MakeEmptyImage()), "");
    EXPECT_TRUE(fs::is_directory(dir.File("taken.qnd")));
    EXPECT_EQ(dir.Entries().size(), 1u);
}

TEST(QndWrite, ReadOnlyDirectoryIsAnError) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
    TempDir dir;
    const std::string path = dir.File("db.qnd");
    const Bytes old = {'V', '0', '0', '1', 9};
    WriteAll(path, old);
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_NE(WriteQndFile(path, MakeEmptyImage()), "");
    fs::permissions(dir.Path(), fs::perms::owner_all);
    EXPECT_EQ(ReadAll(path), old);
}

// Saving through a symbolic link writes the file it leads to and keeps the link.
struct LinkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link name, what it points to
    const char* real;                                      // where the data must land
    bool realExists;
};

class QndWriteLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(QndWriteLink, WritesThroughTheLink) {
    TempDir dir;
    fs::create_directory(dir.File("elsewhere"));
    const LinkCase& c = GetParam();
    if (c.realExists) WriteAll(dir.File(c.real), {'o', 'l', 'd'});
    for (const auto& [link, to] : c.links) fs::create_symlink(to == "ABS" ? dir.File(c.real) : to, dir.File(link));
    const std::string path = dir.File(c.links.front().first);
    ASSERT_EQ(WriteQndFile(path, PatternImage()), "");
    for (const auto& link : c.links) EXPECT_TRUE(fs::is_symlink(dir.File(link.first))) << link.first;
    EXPECT_EQ(ReadAll(dir.File(c.real)).size(), kQndFileSize);
    EXPECT_EQ(ReadQndFile(path).image, PatternImage());
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::recursive_directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, c.links.size() + 2) << "the links, elsewhere/ and the file, nothing else";
    EXPECT_EQ(BackupPathOf(path), dir.File(c.real) + "~");
}

INSTANTIATE_TEST_SUITE_P(
    Links, QndWriteLink,
    ::testing::Values(LinkCase{"Relative", {{"link.qnd", "elsewhere/real.qnd"}}, "elsewhere/real.qnd", true},
                      LinkCase{"Absolute", {{"link.qnd", "ABS"}}, "elsewhere/real.qnd", true},
                      LinkCase{"Chain",
                               {{"link.qnd", "elsewhere/mid.qnd"}, {"elsewhere/mid.qnd", "real.qnd"}},
                               "elsewhere/real.qnd", true},
                      LinkCase{"Dangling", {{"link.qnd", "elsewhere/new.qnd"}}, "elsewhere/new.qnd", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QndWrite, LinkLoopIsAnError) {
    TempDir dir;
    fs::create_symlink("b.qnd", dir.File("a.qnd"));
    fs::create_symlink("a.qnd", dir.File("b.qnd"));
    const std::string error = WriteQndFile(dir.File("a.qnd"), PatternImage());
    EXPECT_NE(error.find("symbolic links"), std::string::npos) << error;
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a.qnd", "b.qnd"}));
}

// A write that replaces the name: what stood there is replaced by the rename, never
// opened, and the new file has a new file's mode; a link's target stays as it was.
struct NameCase {
    const char* name;
    std::function<bool(const TempDir&)> make;  // plants what stands at "Temp.QND"; false: cannot here (skip)
    std::vector<std::string> entries;          // the directory afterwards
};

class ReplaceNameAt : public ::testing::TestWithParam<NameCase> {};

TEST_P(ReplaceNameAt, ReplacesWhatStandsAtTheName) {
    TempDir dir;
    fs::create_directory(dir.File("home"));
    const std::string victim = dir.File("home/precious.txt");
    WriteAll(victim, {'k', 'e', 'e', 'p'});
    ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
    if (!GetParam().make(dir)) GTEST_SKIP() << "cannot make this kind of file here";
    const std::string path = dir.File("Temp.QND");
    const Bytes bytes = {'V', '0', '0', '1', 42};

    const mode_t mask = ::umask(027);
    const std::string error = WriteFileAtomically(path, bytes, WriteOptions{.replaceName = true});
    ::umask(mask);
    ASSERT_EQ(error, "");
    struct stat st{};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadAll(path), bytes);
    EXPECT_EQ(ReadAll(victim), (Bytes{'k', 'e', 'e', 'p'}));
    ASSERT_EQ(::stat(victim.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(dir.Entries(), GetParam().entries);
    EXPECT_FALSE(fs::exists(dir.File("home/new.txt"))) << "a dangling link's target was created";
}

INSTANTIATE_TEST_SUITE_P(
    Names, ReplaceNameAt,
    ::testing::Values(
        NameCase{"Nothing", [](const TempDir&) { return true; }, {"Temp.QND", "home"}},
        NameCase{"LinkToAFile",
                 [](const TempDir& d) { return ::symlink(d.File("home/precious.txt").c_str(), d.File("Temp.QND").c_str()) == 0; },
                 {"Temp.QND", "home"}},
        NameCase{"DanglingLink",
                 [](const TempDir& d) { return ::symlink("home/new.txt", d.File("Temp.QND").c_str()) == 0; },
                 {"Temp.QND", "home"}},
        NameCase{"WriteProtectedFile",
                 [](const TempDir& d) {
                     WriteAll(d.File("Temp.QND"), {'o', 'l', 'd'});
                     return ::chmod(d.File("Temp.QND").c_str(), 0444) == 0;
                 },
                 {"Temp.QND", "home"}},
        NameCase{"Fifo", [](const TempDir& d) { return ::mkfifo(d.File("Temp.QND").c_str(), 0644) == 0; },
                 {"Temp.QND", "home"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplaceName, DirectoryAtTheNameIsRefused) {
    TempDir dir;
    fs::create_directory(dir.File("Temp.QND"));
    const std::string error =
        WriteFileAtomically(dir.File("Temp.QND"), Bytes{1, 2}, WriteOptions{.replaceName = true});
    EXPECT_NE(error.find("it is a directory"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(dir.File("Temp.QND")));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Temp.QND"});
}

// With a backup, a regular file at the name is kept as NAME~; a link at NAME~ is replaced, not followed.
TEST(ReplaceName, BackupReplacesTheBackupName) {
    TempDir dir;
    const std::string path = dir.File("db.qnd");
    WriteAll(path, {'o', 'l', 'd'});
    WriteAll(dir.File("other"), {'o', 't', 'h', 'e', 'r'});
    fs::create_symlink("other", path + "~");
    ASSERT_EQ(WriteFileAtomically(path, Bytes{'n', 'e', 'w'}, WriteOptions{.keepBackup = true, .replaceName = true}), "");
    EXPECT_EQ(ReadAll(path), (Bytes{'n', 'e', 'w'}));
    EXPECT_FALSE(fs::is_symlink(path + "~"));
    EXPECT_EQ(ReadAll(path + "~"), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(ReadAll(dir.File("other")), (Bytes{'o', 't', 'h', 'e', 'r'}));
}

// In a shared sticky directory another user's link at the name can be neither
// followed nor replaced: the write fails, naming the file and the absolute directory,
// and leaves nothing behind. Both ways of saving (following links or not) are
// refused; only the reason differs.
TEST(ReplaceName, OthersLinkInAStickyDirectoryIsNotReplaced) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 01777), 0);
    fs::create_directory(dir.File("home"));
    const std::string victim = dir.File("home/precious.txt");
    WriteAll(victim, {'k', 'e', 'e', 'p'});
    ASSERT_EQ(::chmod(victim.c_str(), 0666), 0);
    const std::string path = dir.File("Temp.QND");
    ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
    ASSERT_EQ(::lchown(path.c_str(), 4242, 4242), 0);
    const std::string wanted = "cannot replace Temp.QND in " + dir.Path().string() + ": Operation not permitted";
    const int status = InChild([&] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 3;
        // A relative name is reported with the absolute directory all the same.
        if (::chdir(dir.Path().c_str()) != 0) return 3;
        const std::string error = WriteFileAtomically("Temp.QND", Bytes{1, 2, 3}, WriteOptions{.replaceName = true});
        return error == wanted ? 0 : 4;
    });
    EXPECT_EQ(status, 0) << "4: another message than: " << wanted;
    EXPECT_EQ(ReadAll(victim), (Bytes{'k', 'e', 'e', 'p'}));
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"Temp.QND", "home"}));
}

// Only a regular file is replaced; anything else at the target stays what it was.
struct NodeCase {
    const char* name;
    std::function<bool(const std::string&)> make;  // false: cannot be made here (skip)
    const char* message;
};

class QndWriteNode : public ::testing::TestWithParam<NodeCase> {};

TEST_P(QndWriteNode, IsRefused) {
    TempDir dir;
    const std::string path = dir.File("target");
    if (!GetParam().make(path)) GTEST_SKIP() << "cannot make this kind of file here";
    const std::vector<std::string> entries = dir.Entries();
    struct stat before{};
    ASSERT_EQ(::lstat(path.c_str(), &before), 0);
    const std::string error = WriteQndFile(path, PatternImage());
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    struct stat after{};
    ASSERT_EQ(::lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(dir.Entries(), entries);

    // Reading refuses it too, at once, also a FIFO that no one writes.
    ::alarm(20);
    const QndReadResult read = ReadQndFile(path);
    ::alarm(0);
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.error.find(GetParam().message), std::string::npos) << read.error;
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, QndWriteNode,
    ::testing::Values(NodeCase{"Fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
                               "not a regular file"},
                      NodeCase{"CharacterDevice",
                               [](const std::string& p) {
                                   return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;  // as /dev/null
                               },
                               "not a regular file"},
                      NodeCase{"Directory", [](const std::string& p) { return fs::create_directory(p); },
                               "it is a directory"},
                      NodeCase{"LinkToFifo",
                               [](const std::string& p) {
                                   return ::mkfifo((p + ".fifo").c_str(), 0644) == 0 &&
                                          ::symlink("target.fifo", p.c_str()) == 0;
                               },
                               "not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QndWrite, KeepsOwnerGroupAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can hand a file to another user";
    TempDir dir;
    const std::string path = dir.File("db.qnd");
    WriteAll(path, {'o', 'l', 'd'});
    ASSERT_EQ(::chown(path.c_str(), 4321, 8765), 0);
    ASSERT_EQ(::chmod(path.c_str(), 02640), 0);
    ASSERT_EQ(WriteQndFile(path, PatternImage()), "");
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 8765u);
    EXPECT_EQ(st.st_mode & 07777, 02640u);
    EXPECT_EQ(ReadQndFile(path).image, PatternImage());
}

// A write-protected file is refused as writing in place would refuse it.
TEST(QndWrite, WriteProtectedFileIsRefused) {
    TempDir dir;
    const std::string path = dir.File("db.qnd");
    const Bytes old = {'V', '0', '0', '1', 7};
    WriteAll(path, old);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const std::string error = WriteQndFile(path, PatternImage());
    EXPECT_NE(error.find("permission denied"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"db.qnd"});
}

// A user in a shared (sticky, world-writable) directory: another user's 644 file
// is refused, and so is another user's 666 file, which replacing would take over.
TEST(QndWrite, AnotherUsersFileIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 01777), 0);
    const Bytes old = {'V', '0', '0', '1', 5};
    for (const auto& [mode, message] : {std::pair{0644, "permission denied"}, std::pair{0666, "another user"}}) {
        const std::string path = dir.File("shared-" + std::to_string(mode) + ".qnd");
        WriteAll(path, old);
        ASSERT_EQ(::chmod(path.c_str(), static_cast<mode_t>(mode)), 0);
        const std::string wanted = message;
        const int status = InChild([&] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 3;
            const std::string error = WriteQndFile(path, PatternImage());
            return error.find(wanted) != std::string::npos ? 0 : 4;
        });
        EXPECT_EQ(status, 0) << "mode " << std::oct << mode;
        EXPECT_EQ(ReadAll(path), old);
    }
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"shared-420.qnd", "shared-438.qnd"}));
}

TEST(QndWrite, NewFileGetsTheUsualPermissions) {
    TempDir dir;
    const mode_t mask = ::umask(027);
    const std::string error = WriteQndFile(dir.File("new.qnd"), PatternImage());
    ::umask(mask);
    ASSERT_EQ(error, "");
    struct stat st{};
    ASSERT_EQ(::stat(dir.File("new.qnd").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"new.qnd"});
}

// The first save keeps the previous file as NAME~ with its attributes; a later one replaces that backup.
TEST(QndBackup, KeepsThePreviousFileBesideIt) {
    TempDir dir;
    fs::create_directory(dir.File("real"));
    const std::string real = dir.File("real/db.qnd");
    const Bytes first = {'V', '0', '0', '1', 1};
    WriteAll(real, first);
    ASSERT_EQ(::chmod(real.c_str(), 0604), 0);
    fs::create_symlink("real/db.qnd", dir.File("link.qnd"));
    const WriteOptions backup{.keepBackup = true};

    ASSERT_EQ(WriteQndFile(dir.File("link.qnd"), PatternImage(), backup), "");
    EXPECT_EQ(ReadAll(real + "~"), first);
    struct stat st{};
    ASSERT_EQ(::stat((real + "~").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(ReadQndFile(real).image, PatternImage());

    ASSERT_EQ(WriteQndFile(real, MakeEmptyImage(), backup), "");
    EXPECT_EQ(ReadQndFile(real + "~").image, PatternImage());
    EXPECT_EQ(ReadQndFile(real).image, MakeEmptyImage());
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"link.qnd", "real"}));

    // Nothing to keep for a new file, also at the end of a dangling link.
    ASSERT_EQ(WriteQndFile(dir.File("new.qnd"), PatternImage(), backup), "");
    EXPECT_FALSE(fs::exists(dir.File("new.qnd~")));
    fs::create_symlink("real/later.qnd", dir.File("dangling.qnd"));
    ASSERT_EQ(WriteQndFile(dir.File("dangling.qnd"), PatternImage(), backup), "");
    EXPECT_EQ(ReadQndFile(dir.File("real/later.qnd")).image, PatternImage());
    EXPECT_FALSE(fs::exists(dir.File("real/later.qnd~")));
    EXPECT_FALSE(fs::exists(dir.File("dangling.qnd~")));
}

TEST(QndBackup, FailureStopsTheSave) {
    TempDir dir;
    const std::string path = dir.File("db.qnd");
    const Bytes old = {'V', '0', '0', '1', 3};
    WriteAll(path, old);
    fs::create_directory(path + "~");
    const std::string error = WriteQndFile(path, PatternImage(), WriteOptions{.keepBackup = true});
    EXPECT_NE(error.find("cannot keep a backup"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"db.qnd", "db.qnd~"}));
}

}  // namespace
