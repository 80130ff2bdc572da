// SPDX-License-Identifier: GPL-3.0-or-later
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/ModelJson.h"
#include "core/ImageCodec.h"
#include "core/QndFile.h"
#include "core/csv/ChannelCsv.h"

namespace korvel::cli {

namespace {

// About four times the JSON that dump prints for the largest model (3.3 MB), so
// that a model reformatted with wider indentation still fits, and small enough
// that no file below it takes long or much memory to refuse.
constexpr std::size_t kMaxJsonBytes = 12 * 1024 * 1024;

// Flushes before testing the stream, since a write error may show up no earlier than that. The
// result is an exit code that the commands printing to standard output return as it is.
int WriteStdout(const std::string& text) {
    std::cout << text;
    std::cout.flush();
    if (!std::cout) return ReportFailure("cannot write to standard output");
    return kExitSuccess;
}

// Collects the summary in memory first, so a file that fails to load prints nothing on standard
// output.
int RunInfo(const std::string& path) {
    const QndLoadResult file = LoadQndFile(path);
    if (!file.ok) return ReportFailure(file.error);
    // Borrowed from the load result, which owns the database and has to stay in scope while db is
    // used.
    const Database* db = file.database.get();
    std::ostringstream out;
    out << "satellites:     " << db->m_nSatCount << "\n"
        << "transponders:   " << db->m_nTpCount << "\n"
        << "tuning records: " << db->m_nServiceTpCount << "\n"
        << "TV channels:    " << db->m_ServiceTable[kListTv].count << "\n"
        << "radio channels: " << db->m_ServiceTable[kListRadio].count << "\n"
        << "favourites:    ";
    // List numbers start at 1: counts of 12 and 0 in the first two lists print as "FAV 1 12, FAV 2
    // 0".
    for (int f = 0; f < kFavLists; ++f) out << (f ? ", " : " ") << "FAV " << f + 1 << " " << db->m_nFavCount[f];
    out << "\n";
    return WriteStdout(out.str());
}

int RunDump(const std::string& path, const Charset& set) {
    const QndLoadResult file = LoadQndFile(path);
    if (!file.ok) return ReportFailure(file.error);
    const Database* db = file.database.get();
    return WriteStdout(ModelToJson(*db, set).dump(2) + "\n");
}

// Reads, parses, converts and then writes. Each step reports success as an empty string, and OUT
// is not touched until the model has passed the earlier ones, so a refused model leaves an
// existing file as it was.
int RunBuild(const std::string& jsonPath, const std::string& outPath, bool backup, const Charset& set) {
    std::vector<std::uint8_t> bytes;
    ReadFailure failure = ReadFailure::None;
    if (std::string e = ReadRegularFile(jsonPath, kMaxJsonBytes, bytes, ReadOptions{.refuseLarger = true}, &failure);
        !e.empty()) {
        // The size refusal gets its own message, with the limit worked out from the constant: 12 *
        // 1024 * 1024 bytes give "more than 12 MB". Other read errors are passed on unchanged.
        if (failure != ReadFailure::TooLarge) return ReportFailure(e);
        return ReportFailure(jsonPath + ": too large for a channel database model (more than " +
                             std::to_string(kMaxJsonBytes / (1024 * 1024)) + " MB)");
    }
    const std::string text(bytes.begin(), bytes.end());
    bytes = {};

    JsonIn json;
    if (std::string e = ParseModelJson(text, json); !e.empty()) return ReportFailure(jsonPath + ": " + e);
    auto db = std::make_unique<Database>();
    // Syntax errors were caught by the parse; this step reports what is wrong with the model
    // itself. After an error the partly filled database is dropped with db.
    if (std::string e = ModelFromJson(json, *db, set); !e.empty()) return ReportFailure(jsonPath + ": " + e);
    if (std::string e = WriteQndFile(outPath, EncodeImage(*db), WriteOptions{.keepBackup = backup}); !e.empty())
        return ReportFailure(e);
    return kExitSuccess;
}

// Not a byte copy: OUT is encoded afresh from the loaded database, so what loading does not keep
// in the model does not reach it. IN is loaded before the write starts.
int RunResave(const std::string& inPath, const std::string& outPath, bool backup) {
    const QndLoadResult file = LoadQndFile(inPath);
    if (!file.ok) return ReportFailure(file.error);
    if (std::string e = WriteQndFile(outPath, EncodeImage(*file.database), WriteOptions{.keepBackup = backup});
        !e.empty())
        return ReportFailure(e);
    return kExitSuccess;
}

int RunExportCsv(const std::string& path, const Charset& set) {
    const QndLoadResult file = LoadQndFile(path);
    if (!file.ok) return ReportFailure(file.error);
    const Database* db = file.database.get();
    return WriteStdout(ChannelsCsv(*db, set));
}

int RunCharsets() {
    std::ostringstream out;
    // setw holds for a single output, so it is repeated for each set. It pads but does not cut: a
    // name of 5 characters gets 9 spaces, and a name has to stay under 14 to keep a gap before its
    // title.
    for (const Charset* set : AllCharsets()) out << std::left << std::setw(14) << set->name << set->title << "\n";
    return WriteStdout(out.str());
}

// Options live as long as the application; the callbacks read them after parsing.
struct FileOptions {
    // One object serves several subcommands: this is FILE for info, dump and export, and IN for
    // resave. That relies on a run using one of them at a time.
    std::string file;
    std::string json;
    std::string out;
    bool csv = false;
    bool backup = false;
    std::string charset;
};

void AddBackupFlag(CLI::App* command, bool& backup) {
    command->add_flag("--backup", backup,
                      "keep the file that OUT replaces as OUT~ beside it; if that fails, nothing is written");
}

}  // namespace

void RegisterFileCommands(CLI::App& app, CliContext& context) {
    // The callbacks that use the options hold copies of this pointer, which keeps the bound fields
    // alive after this function returns. The context is held by reference and must outlive the
    // parse.
    auto options = std::make_shared<FileOptions>();

    CLI::App* info = app.add_subcommand("info", "Print a short summary of a .qnd file.");
    info->add_option("FILE", options->file, "the .qnd file")->required();
    info->callback([options, &context] { context.exitCode = RunInfo(options->file); });

    CLI::App* dump = app.add_subcommand("dump", "Print the whole database of a .qnd file as JSON.");
    dump->add_option("FILE", options->file, "the .qnd file")->required();
    AddCharsetOption(dump, options->charset);
    // ChosenCharset runs inside the callback because the name is still empty while the commands
    // are being registered.
    dump->callback([options, &context] { context.exitCode = RunDump(options->file, ChosenCharset(options->charset)); });

    CLI::App* build = app.add_subcommand("build", "Check a JSON model and write it as a .qnd file.");
    build->add_option("MODEL", options->json, "the model in the JSON form that dump prints")->required();
    build->add_option("OUT", options->out, "the .qnd file to write")->required();
    AddBackupFlag(build, options->backup);
    AddCharsetOption(build, options->charset);
    build->callback([options, &context] {
        context.exitCode = RunBuild(options->json, options->out, options->backup, ChosenCharset(options->charset));
    });

    CLI::App* resave = app.add_subcommand("resave", "Open a .qnd file and save it again under a new name.");
    resave->add_option("IN", options->file, "the .qnd file to read")->required();
    resave->add_option("OUT", options->out, "the .qnd file to write")->required();
    AddBackupFlag(resave, options->backup);
    resave->callback([options, &context] { context.exitCode = RunResave(options->file, options->out, options->backup); });

    CLI::App* exportCmd = app.add_subcommand("export", "Print the channels of a .qnd file as CSV.");
    exportCmd->add_option("FILE", options->file, "the .qnd file")->required();
    // Required, so export without --csv is a usage error. The stored value is not read; another
    // format would need a choice in the callback.
    exportCmd->add_flag("--csv", options->csv, "comma-separated values (RFC 4180)")->required();
    AddCharsetOption(exportCmd, options->charset);
    exportCmd->callback(
        [options, &context] { context.exitCode = RunExportCsv(options->file, ChosenCharset(options->charset)); });

    CLI::App* charsets = app.add_subcommand("charsets", "List the character sets that --charset takes.");
    // Takes no options, so it captures the context alone.
    charsets->callback([&context] { context.exitCode = RunCharsets(); });
}

}  // namespace korvel::cli
