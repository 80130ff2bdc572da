// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What korvel-cli and korvel-sim share on their command lines: the form of the help
// text (value names and defaults, no parser notation), --version, and how parsing ends.

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace korvel::cli {

inline constexpr int kExitUsage = 2;  // the error and the usage on stderr

// Gives app the help form and --version. Call before adding options and subcommands,
// which take the help form and the capture of defaults from it.
void SetUpProgram(CLI::App& app);

// Parses the command line. Empty when the program goes on; otherwise its exit status:
// 0 after --help or --version (printed on stdout), kExitUsage after a usage error
// ("NAME: what is wrong" and the usage of the command concerned on stderr). Errors
// other than usage errors, thrown by a command run during parsing, pass through.
std::optional<int> ParseCommandLine(CLI::App& app, int argc, char** argv);

}  // namespace korvel::cli
