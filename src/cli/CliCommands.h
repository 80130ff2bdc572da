// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The subcommands of korvel-cli. Each Register function adds its subcommands to
// the application; a subcommand's callback stores its result in the context's
// exitCode, which main returns once parsing and the callback are done.

#include <CLI/CLI.hpp>

#include <string>

#include "cli/ProgramOptions.h"
#include "core/charset/Charset.h"

namespace korvel::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // one line on stderr; no output file left behind

struct CliContext {
    int exitCode = kExitSuccess;
};

// Writes "korvel-cli: <message>" as one line to stderr and returns kExitFailure.
int ReportFailure(const std::string& message);

// Adds --charset NAME to a command: the character set of the names it reads or
// writes. An unknown name is a usage error; without the option `name` stays empty.
void AddCharsetOption(CLI::App* command, std::string& name);
// The set a --charset value names; without one ByteForByteCharset, the form names
// had before a set could be chosen.
const Charset& ChosenCharset(const std::string& name);

// info, dump, build, resave, export, charsets.
void RegisterFileCommands(CLI::App& app, CliContext& context);
// send, receive.
void RegisterSerialCommands(CLI::App& app, CliContext& context);
// import-tp.
void RegisterImportTpCommand(CLI::App& app, CliContext& context);

}  // namespace korvel::cli
