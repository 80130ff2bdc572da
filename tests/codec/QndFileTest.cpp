#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ImageCodec.h"
#include "QndFile.h"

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

// A write that fails leaves the old file as it was and no temporary behind.
TEST(QndWrite, FailedWriteLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.File("db.qnd");
    const Bytes old = {'V', '0', '0', '1', 1, 2, 3};
    WriteAll(path, old);

    // The file-size limit makes the write fail part-way, even for root.
    struct rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string error = WriteQndFile(path, PatternImage());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_NE(error, "");
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"db.qnd"});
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

}  // namespace
