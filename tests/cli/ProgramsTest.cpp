// SPDX-License-Identifier: GPL-3.0-or-later
// The command lines of the three programs as a user meets them: --version, --help,
// usage errors, a file name after "--", the help texts and the man pages built from them.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "Process.h"
#include "core/AppInfo.h"
#include "core/ImageCodec.h"
#include "core/QndFile.h"

using namespace korvel;
namespace fs = std::filesystem;

namespace {

// A file that is missing or cannot be opened reads as an empty string, with no error. The wait for
// the editor's settings relies on this, as that file does not exist at first, and ManPages takes
// empty text for a page that was not built.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The path a CTest environment variable gives; empty when that program is not built.
std::string ProgramPath(const char* variable) {
    const char* path = std::getenv(variable);
    // A std::string cannot be made from a null pointer, so an unset variable becomes an empty
    // string here. A variable that is set but empty gives the same result.
    return path ? path : "";
}

class ProgramsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() replaces the six X in place, so the template must be a writable string; the
        // path is copied to m_dir only after the call has filled it in.
        std::string tmpl = (fs::temp_directory_path() / "korvel-programs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // Runs a program through env(1), which sets or unsets variables and the directory.
    test::ProcessResult Run(const std::vector<std::string>& envArgs, const std::string& program,
                            const std::vector<std::string>& args) const {
        // env reads options and NAME=VALUE pairs up to the first other word, which is the program;
        // what follows belongs to that program. So envArgs must come before it and args after:
        // kNoDisplay with --version becomes env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
        // PROGRAM --version.
        std::vector<std::string> argv = {"env"};
        argv.insert(argv.end(), envArgs.begin(), envArgs.end());
        argv.push_back(program);
        argv.insert(argv.end(), args.begin(), args.end());
        return test::RunProcess(argv, m_dir.string(), std::chrono::seconds(60));
    }

    fs::path m_dir;
};

// Neither display server nor a Qt platform: the editor must not need one to answer.
const std::vector<std::string> kNoDisplay = {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"};
const std::vector<std::string> kOffscreen = {"QT_QPA_PLATFORM=offscreen", "KORVEL_NO_SPLASH=1"};

struct VersionCase {
    const char* name;
    const char* variable;
};

class ProgramVersion : public ProgramsTest, public ::testing::WithParamInterface<VersionCase> {};

// Both streams are compared whole, so an extra line, a missing newline or a warning on stderr
// fails the test just as a wrong version does.
TEST_P(ProgramVersion, PrintsTheVersionAndExits) {
    const std::string program = ProgramPath(GetParam().variable);
    if (program.empty()) GTEST_SKIP() << GetParam().name << " is not built";
    const test::ProcessResult r = Run(kNoDisplay, program, {"--version"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, VersionLine(GetParam().name) + "\n");
    EXPECT_EQ(r.err, "");
}

// A test name suffix may hold only letters, digits and underscores, so the variable serves as the
// suffix: the hyphen in korvel-cli would not be accepted.
INSTANTIATE_TEST_SUITE_P(Programs, ProgramVersion,
                         ::testing::Values(VersionCase{"korvel", "KORVEL_EDITOR"},
                                           VersionCase{"korvel-cli", "KORVEL_CLI"},
                                           VersionCase{"korvel-sim", "KORVEL_SIM"}),
                         [](const auto& info) { return std::string(info.param.variable); });

TEST_F(ProgramsTest, EditorHelpNeedsNoDisplay) {
    const std::string korvel = ProgramPath("KORVEL_EDITOR");
    if (korvel.empty()) GTEST_SKIP() << "the editor is not built";
    for (const char* option : {"--help", "-h"}) {
        // The Qt option -style and its value stand in front, so the editor must find the help
        // option behind them; a look at the first argument alone would miss it.
        const test::ProcessResult r = Run(kNoDisplay, korvel, {"-style", "fusion", option});
        EXPECT_EQ(r.exitCode, 0) << option << r.err;
        EXPECT_TRUE(r.out.starts_with("Usage: korvel [OPTIONS] [--] [FILE.qnd]\n")) << r.out;
        EXPECT_NE(r.out.find("--version"), std::string::npos) << r.out;
        EXPECT_EQ(r.err, "");
    }
}

// Qt takes its own options first; what is left that is not a file name is an error.
TEST_F(ProgramsTest, EditorUsageErrorExitsTwo) {
    const std::string korvel = ProgramPath("KORVEL_EDITOR");
    if (korvel.empty()) GTEST_SKIP() << "the editor is not built";
    // In the second case Qt consumes -platform with its value and -x is what remains. In the last,
    // -b.qnd after "--" counts as a file name, so the complaint is about a second file and not
    // about an unknown option.
    for (const auto& [args, says] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--bogus"}, "korvel: unknown option --bogus"},
             {{"-platform", "offscreen", "-x"}, "korvel: unknown option -x"},
             {{"a.qnd", "b.qnd"}, "korvel: one file at most"},
             {{"a.qnd", "--", "-b.qnd"}, "korvel: one file at most"}}) {
        const test::ProcessResult r = Run(kOffscreen, korvel, args);
        EXPECT_EQ(r.exitCode, 2) << says << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Usage: korvel"), std::string::npos) << r.err;
    }
}

// After "--" a name that starts with a dash is the file to open, not an option: the
// editor opens it, which puts it at the top of the recent files in the user's settings.
TEST_F(ProgramsTest, EditorOpensAFileWhoseNameStartsWithADash) {
    const std::string korvel = ProgramPath("KORVEL_EDITOR");
    if (korvel.empty()) GTEST_SKIP() << "the editor is not built";
    ASSERT_EQ(WriteQndFile((m_dir / "-x.qnd").string(), MakeEmptyImage()), "");
    // XDG_CONFIG_HOME points here, so the editor writes its settings into the test's directory and
    // the recent files of the user who runs the test stay as they are.
    const fs::path config = m_dir / "config";
    const fs::path settings = config / kOrganisation / (std::string(kApplication) + ".conf");

    // env changes the directory with -C because the file has to be given as the bare name -x.qnd:
    // a full path would start with a slash and not put the leading dash to the test.
    std::vector<std::string> argv = {"env", "-C", m_dir.string(), "XDG_CONFIG_HOME=" + config.string()};
    argv.insert(argv.end(), kOffscreen.begin(), kOffscreen.end());
    argv.insert(argv.end(), {korvel, "--", "-x.qnd"});
    const pid_t pid = test::StartProcess(argv);
    ASSERT_GT(pid, 0);
    const std::string opened = (m_dir / "-x.qnd").string();
    bool seen = false;
    bool exited = false;
    // Polls every 100 ms, 600 times at most, which is about 60 s, and stops early when the path
    // appears or the editor ends. The settings directory is new for this test, so the path can
    // come only from this run.
    for (int i = 0; i < 600 && !seen && !exited; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        seen = ReadText(settings).find(opened) != std::string::npos;
        int status = 0;
        // With WNOHANG waitpid() returns 0 at once while the editor runs and its pid when it has
        // ended. The second case also reaps the process, after which the pid may belong to another
        // one; so the signal below is sent only when exited is false.
        exited = ::waitpid(pid, &status, WNOHANG) == pid;
    }
    if (!exited) {
        ::kill(pid, SIGTERM);
        test::WaitProcess(pid, std::chrono::seconds(10));
    }
    EXPECT_TRUE(seen) << "the recent files do not name " << opened << ":\n" << ReadText(settings);
    EXPECT_FALSE(exited) << "the editor ended instead of showing the file";
}

struct SimUsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* says;
};

class SimUsage : public ProgramsTest, public ::testing::WithParamInterface<SimUsageCase> {};

TEST_P(SimUsage, ExitsTwoWithTheUsage) {
    const test::ProcessResult r = Run({}, ProgramPath("KORVEL_SIM"), GetParam().args);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("korvel-sim: ")) << r.err;
    EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Usage: korvel-sim [OPTIONS]"), std::string::npos) << r.err;
}

// RepeatOfOne gives a number that can be read but is refused, unlike NotANumber. A missing file
// for --serve also counts as a usage error, with exit code 2.
INSTANTIATE_TEST_SUITE_P(
    Args, SimUsage,
    ::testing::Values(SimUsageCase{"UnknownOption", {"--bogus"}, "--bogus"},
                      SimUsageCase{"UnknownType", {"--type", "cable"}, "cable"},
                      SimUsageCase{"MissingValue", {"--drop-every"}, "--drop-every"},
                      SimUsageCase{"NotANumber", {"--drop-every", "often"}, "often"},
                      SimUsageCase{"RepeatOfOne", {"--repeat-every", "1"}, "--repeat-every"},
                      SimUsageCase{"MissingServeFile", {"--serve", "/nonexistent/list.qnd"}, "/nonexistent/list.qnd"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the parser would add on its own: value types, validators' ranges and sets, REQUIRED.
const std::regex kParserNotation(R"(\b(TEXT|INT|UINT|FLOAT|NUMBER|REQUIRED|NONNEGATIVE|POSITIVE)\b| in \[|:\{|:\()");

// Every help text names values by what they are and gives the defaults.
TEST_F(ProgramsTest, HelpTextsShowDefaultsAndNoParserNotation) {
    const std::string cli = ProgramPath("KORVEL_CLI");
    const std::string sim = ProgramPath("KORVEL_SIM");
    std::vector<std::pair<std::string, std::vector<std::string>>> helps = {{cli, {"--help"}}, {sim, {"--help"}}};
    for (const char* command : {"info", "dump", "build", "resave", "export", "send", "receive", "diff"})
        helps.push_back({cli, {command, "--help"}});
    for (const auto& [program, args] : helps) {
        const test::ProcessResult r = Run({}, program, args);
        ASSERT_EQ(r.exitCode, 0) << program << " " << args[0];
        std::smatch found;
        EXPECT_FALSE(std::regex_search(r.out, found, kParserNotation))
            << program << " " << args[0] << ": \"" << found.str() << "\" in\n" << r.out;
    }
    for (const char* command : {"send", "receive"}) {
        const std::string help = Run({}, cli, {command, "--help"}).out;
        // The dot does not match a line break, so the default must stand on the same line as its
        // option; one that belongs to another option does not count.
        EXPECT_TRUE(std::regex_search(help, std::regex(R"(--timeout SECONDS +.*\(default: 60\))"))) << help;
        EXPECT_TRUE(std::regex_search(help, std::regex(R"(--port DEVICE +.*\(required\))"))) << help;
    }
    const std::string simHelp = Run({}, sim, {"--help"}).out;
    EXPECT_TRUE(std::regex_search(simHelp, std::regex(R"(--type KIND +.*\(default: satellite\))"))) << simHelp;
}

// The pages as the build installs them: the version of the project, the sections a
// user looks for, and options in the form of the help texts.
TEST_F(ProgramsTest, ManPages) {
    const fs::path dir = ProgramPath("KORVEL_MAN_DIR");
    // With the quotes included, a longer version that merely begins with kVersion does not match.
    const std::string th = std::string("\"KORVEL ") + kVersion + "\"";
    struct Page {
        std::string name;
        std::vector<std::string> mentions;
    };
    // The strings are searched in the roff source, where the hyphen of an option is written \-,
    // not in a formatted page. The line break that ends the last editor entry keeps \-\-version
    // from passing for the bare "--".
    std::vector<Page> pages = {
        {"korvel-cli",
         {".SH \"EXIT STATUS\"", ".SH \"DIFF OUTPUT\"", "Satellites are matched by name", ".SH FILES", "OUT~",
          ".BI \"\\-\\-timeout \" \"SECONDS\"", "(default: 60)", ".B korvel\\-cli \\-\\-version"}},
        {"korvel-sim", {".SH \"EXIT STATUS\"", ".B 2\nusage error", ".BI \"\\-\\-type \" \"KIND\""}},
    };
    if (!ProgramPath("KORVEL_EDITOR").empty())
        pages.push_back({"korvel",
                         {".SH \"EXIT STATUS\"", ".SH FILES",
                          std::string(".I ~/.config/") + kOrganisation + "/" + kApplication + ".conf",
                          ".I Setting.txt", ".I Temp.QND", ".I NAME.qnd~", ".B \\-\\-version", ".B \\-\\-\n"}});
    for (const Page& page : pages) {
        const std::string text = ReadText(dir / (page.name + ".1"));
        ASSERT_FALSE(text.empty()) << page.name << ".1 is not built in " << dir;
        EXPECT_NE(text.find(th), std::string::npos) << page.name << ": " << text.substr(0, text.find('\n'));
        for (const std::string& mention : page.mentions)
            EXPECT_NE(text.find(mention), std::string::npos) << page.name << " lacks " << mention;
        std::smatch found;
        EXPECT_FALSE(std::regex_search(text, found, kParserNotation)) << page.name << ": \"" << found.str() << "\"";
    }
}

}  // namespace
