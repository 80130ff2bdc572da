// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ImportCsvCommand.h"

#include <iostream>
#include <memory>

#include "core/ImageCodec.h"
#include "core/QndFile.h"
#include "core/csv/CsvImport.h"

namespace korvel::cli {

namespace {

// Loads IN, applies the list to it in memory and writes the outcome to OUT. A failure in any step
// before the write leaves OUT untouched.
int RunImportCsv(const std::string& inPath, const std::string& csvPath, const std::string& outPath,
                 bool deleteMissing, const Charset& set) {
    const QndLoadResult file = LoadQndFile(inPath);
    if (!file.ok) return ReportFailure(file.error);
    std::string csv;
    if (std::string e = ReadChannelCsvFile(csvPath, csv); !e.empty()) return ReportFailure(e);
    // Changes the loaded database in place. That file is const protects the pointer, not the
    // database it points to.
    const CsvImportResult result =
        ImportChannelsCsv(*file.database, csv, CsvImportOptions{.deleteMissing = deleteMissing}, set);
    // The list's path is put in front so that the user can tell an error in the CSV from one in
    // IN.
    if (!result.error.empty()) return ReportFailure(csvPath + ": " + result.error);
    if (std::string e = WriteQndFile(outPath, EncodeImage(*file.database)); !e.empty()) return ReportFailure(e);
    // Printed after the write has succeeded, so the messages do not report changes that were not
    // saved.
    for (const Message& m : result.outcome.messages) std::cout << m.text << "\n";
    return kExitSuccess;
}

struct ImportCsvOptions {
    std::string in;
    std::string csv;
    std::string out;
    bool deleteMissing = false;
    std::string charset;
};

}  // namespace

void RegisterImportCsvCommand(CLI::App& app, CliContext& context) {
    // Shared with the callback, which runs after this function has returned and reads what parsing
    // stored here.
    auto options = std::make_shared<ImportCsvOptions>();
    CLI::App* command = app.add_subcommand(
        "import-csv", "Write IN with the channel order, names, locks and favourite lists of a CSV list.");
    command->add_option("IN", options->in, "the .qnd file the list was exported from")->required();
    command->add_option("LIST", options->csv, "the CSV list (as export --csv writes it, or a spreadsheet saves it)")
        ->required();
    command->add_option("OUT", options->out, "the .qnd file to write")->required();
    command->add_flag("--delete-missing", options->deleteMissing,
                      "delete the channels the list does not name instead of keeping them after the others");
    AddCharsetOption(command, options->charset);
    command->callback([options, &context] {
        context.exitCode = RunImportCsv(options->in, options->csv, options->out, options->deleteMissing,
                                        ChosenCharset(options->charset));
    });
}

}  // namespace korvel::cli
