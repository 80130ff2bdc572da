// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/DataPaths.h"

namespace {

const QString kSourceLang = QDir::cleanPath(QStringLiteral(KORVEL_SOURCE_DIR "/res/lang"));

enum class Share { LangDir, Missing, LangIsFile, OnlyShareKorvel };

struct LayoutCase {
    const char* name;
    Share share;
    const char* appDirSuffix;  // appended to <prefix>/bin
    bool expectInstalled;
};

class LanguageDirTest : public testing::TestWithParam<LayoutCase> {};

// A fake prefix with bin/ and, depending on the case, share/korvel/lang.
TEST_P(LanguageDirTest, PicksInstalledFolderOnlyWhenItExists) {
    const LayoutCase& c = GetParam();
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QDir root(prefix.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("bin")));
    switch (c.share) {
    case Share::LangDir:
        ASSERT_TRUE(root.mkpath(QStringLiteral("share/korvel/lang")));
        break;
    case Share::LangIsFile: {
        ASSERT_TRUE(root.mkpath(QStringLiteral("share/korvel")));
        QFile file(root.filePath(QStringLiteral("share/korvel/lang")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        break;
    }
    case Share::OnlyShareKorvel:
        ASSERT_TRUE(root.mkpath(QStringLiteral("share/korvel")));
        break;
    case Share::Missing:
        break;
    }

    const QString appDir = root.filePath(QStringLiteral("bin")) + QLatin1String(c.appDirSuffix);
    const QString expected = c.expectInstalled
        ? QDir::cleanPath(root.filePath(QStringLiteral("share/korvel/lang")))
        : kSourceLang;
    EXPECT_EQ(DataPaths::languageDirFor(appDir), expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, LanguageDirTest, testing::Values(
    LayoutCase{"Installed", Share::LangDir, "", true},
    LayoutCase{"InstalledTrailingSlash", Share::LangDir, "/", true},
    LayoutCase{"BuildTree", Share::Missing, "", false},
    LayoutCase{"LangIsAFile", Share::LangIsFile, "", false},
    LayoutCase{"NoLangFolder", Share::OnlyShareKorvel, "", false}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// The editor run from the build tree reads the checkout's files, not a stray copy elsewhere.
TEST(LanguageDir, BuildTreeProgramReadsTheCheckout) {
    EXPECT_EQ(DataPaths::languageDirFor(QStringLiteral(KORVEL_BINARY_DIR "/src/app")), kSourceLang);
}

}  // namespace
