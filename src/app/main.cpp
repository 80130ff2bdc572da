// SPDX-License-Identifier: GPL-3.0-or-later
// korvel [OPTIONS] [--] [FILE.qnd]: the editor, on FILE.qnd or on a new database.
#include <QApplication>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "app/CMainFrame.h"
#include "core/AppInfo.h"
#include "dialogs/UserPrompt.h"
#include "document/FileNames.h"

namespace {

constexpr int kExitUsage = 2;

constexpr const char* kHelp =
    "Usage: korvel [OPTIONS] [--] [FILE.qnd]\n"
    "Channel list editor for Tarvio digital receivers: opens FILE.qnd, or a new, empty database.\n"
    "\n"
    "Options:\n"
    "  -h, --help   Print this help and exit\n"
    "  --version    Print the version and exit\n"
    "  --           End of the options: what follows is the file name, also when it starts with a dash\n"
    "\n"
    "Qt's own options (-platform NAME, -style NAME, -reverse, ...) are taken too.\n"
    "Environment: KORVEL_NO_SPLASH=1 skips the start-up picture.\n";

struct CommandLine {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    std::string file;   // the file to open; empty for a new document
    std::string error;  // what is wrong, for UsageError
};

// Reads the arguments after the program's name. Before Qt has taken its own options
// from them (qtOptionsTaken false) only --help and --version are decided, so that
// they work without a display; after, an option left before "--" is unknown.
CommandLine ReadCommandLine(const std::vector<std::string>& args, bool qtOptionsTaken) {
    using Action = CommandLine::Action;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
            if (arg == "-h" || arg == "--help") return {Action::Help, {}, {}};
            if (arg == "--version") return {Action::Version, {}, {}};
            if (qtOptionsTaken) return {Action::UsageError, {}, "unknown option " + arg};
        } else {
            files.push_back(arg);
        }
    }
    if (!qtOptionsTaken) return {};
    if (files.size() > 1) return {Action::UsageError, {}, "one file at most, not " + std::to_string(files.size())};
    return {Action::Run, files.empty() ? std::string() : files.front(), {}};
}

}  // namespace

int main(int argc, char* argv[]) {
    // Started without even its own name (an empty argv), it goes on under its usual one.
    char name[] = "korvel";
    char* unnamed[] = {name, nullptr};
    if (argc < 1) {
        argc = 1;
        argv = unnamed;
    }
    const std::vector<std::string> args(argv + 1, argv + argc);
    switch (ReadCommandLine(args, false).action) {
        case CommandLine::Action::Help:
            std::cout << kHelp;
            return 0;
        case CommandLine::Action::Version:
            std::cout << korvel::VersionLine("korvel") << "\n";
            return 0;
        default:
            break;
    }

    // Qt sees only what comes before "--": a file name after it is never taken for one
    // of Qt's options. Qt removes the options it takes from qtArgv.
    const auto dashes = std::find(args.begin(), args.end(), "--");
    std::vector<char*> qtArgv(argv, argv + 1 + (dashes - args.begin()));
    int qtArgc = static_cast<int>(qtArgv.size());
    qtArgv.push_back(nullptr);
    QApplication app(qtArgc, qtArgv.data());

    std::vector<std::string> left(qtArgv.begin() + 1, qtArgv.begin() + qtArgc);
    left.insert(left.end(), dashes, args.end());
    const CommandLine line = ReadCommandLine(left, true);
    if (line.action == CommandLine::Action::UsageError) {
        std::cerr << "korvel: " << line.error << "\n\n" << kHelp;
        return kExitUsage;
    }

    QApplication::setOrganizationName(QString::fromLatin1(korvel::kOrganisation));
    QApplication::setApplicationName(QString::fromLatin1(korvel::kApplication));
    QApplication::setApplicationVersion(QString::fromLatin1(korvel::kVersion));
    // The desktop entry the window belongs to, for its icon and name in the task bar.
    QGuiApplication::setDesktopFileName(QStringLiteral("korvel"));

    WidgetPrompt prompt;
    CMainFrame::Options options;
    options.showSplash = qEnvironmentVariableIsEmpty("KORVEL_NO_SPLASH");
    CMainFrame frame(prompt, options);
    // File names as the system gives them: arguments() would lose bytes that are not UTF-8.
    QStringList files;
    if (!line.file.empty()) files.append(DecodeFileName(QByteArray::fromStdString(line.file)));
    if (!frame.processCommandLine(files)) return 1;
    frame.showAsRemembered();
    return app.exec();
}
