// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The subcommands of korvel-cli. Each Register function adds its subcommands to
// the application; a subcommand's callback stores its result in the context's
// exitCode, which main returns once parsing and the callback are done.

#include <CLI/CLI.hpp>

#include <string>

#include "cli/ProgramOptions.h"

namespace korvel::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // one line on stderr; no output file left behind

struct CliContext {
    int exitCode = kExitSuccess;
};

// Writes "korvel-cli: <message>" as one line to stderr and returns kExitFailure.
int ReportFailure(const std::string& message);

// info, dump, build, resave, export.
void RegisterFileCommands(CLI::App& app, CliContext& context);
// send, receive.
void RegisterSerialCommands(CLI::App& app, CliContext& context);
// import-tp.
void RegisterImportTpCommand(CLI::App& app, CliContext& context);

}  // namespace korvel::cli
