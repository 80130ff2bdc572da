// SPDX-License-Identifier: GPL-3.0-or-later
#include <exception>
#include <iostream>
#include <new>

#include "cli/CliCommands.h"
#include "cli/DiffCommand.h"
#include "cli/ImportCsvCommand.h"

namespace korvel::cli {

// Starts korvel-cli and gives its commands shared helpers for failures and character sets. main
// registers the commands on one parser, and the chosen one runs inside ParseCommandLine, leaving
// its status in the context. Exceptions that escape a command end as a ReportFailure line and its
// exit code.
int ReportFailure(const std::string& message) {
    std::string line = message;
    // Keeps each failure on one line; "a\nb" is printed as "a b".
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::cerr << "korvel-cli: " << line << std::endl;
    return kExitFailure;
}

void AddCharsetOption(CLI::App* command, std::string& name) {
    const CLI::Validator known(
        [](const std::string& value) {
            // For a CLI11 validator an empty string means accepted, and other text is the error
            // shown.
            return FindCharset(value) ? std::string()
                                      : "unknown character set \"" + value + "\" (korvel-cli charsets lists them)";
        },
        "NAME");
    command
        ->add_option("--charset", name,
                     "the character set of the names, e.g. windows-1251 (korvel-cli charsets lists them); "
                     "without it each byte is the character U+0000..U+00FF")
        ->type_name("NAME")
        ->check(known);
}

const Charset& ChosenCharset(const std::string& name) {
    const Charset* set = FindCharset(name);
    // A name that FindCharset does not know selects the byte-for-byte set instead of failing.
    return set ? *set : ByteForByteCharset();
}

}  // namespace korvel::cli

int main(int argc, char** argv) {
    using namespace korvel::cli;
    CLI::App app{"Reads, writes and converts KORVEL channel databases (.qnd files).", "korvel-cli"};
    SetUpProgram(app);
    // Exactly one command must be given; a bare korvel-cli is a usage error.
    app.require_subcommand(1);
    CliContext context;
    RegisterFileCommands(app, context);
    RegisterSerialCommands(app, context);
    RegisterDiffCommand(app, context);
    RegisterImportTpCommand(app, context);
    RegisterImportCsvCommand(app, context);

    try {
        if (const auto exitCode = ParseCommandLine(app, argc, argv)) return *exitCode;
    } catch (const std::bad_alloc&) {
        return ReportFailure("out of memory");
    } catch (const std::exception& e) {
        return ReportFailure(e.what());
    }
    return context.exitCode;
}
