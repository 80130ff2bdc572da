// SPDX-License-Identifier: GPL-3.0-or-later
// korvel-cli import-tp: the transponders of public tuning data into a .qnd file,
// as Satellite > Import Transponders does in the editor.

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "core/ImageCodec.h"
#include "core/QndFile.h"
#include "core/import/TransponderImport.h"

namespace korvel::cli {

namespace {

constexpr const char* kImportTpHelp =
    "Imports the transponders of one satellite of public tuning data: a DVB scan table (one satellite per\n"
    "file, as under /usr/share/dvb/dvb-s from the package dtv-scan-tables) or a satellites.xml.\n"
    "Without --satellite they go into a new satellite named from the data (\"Hotbird-13.0E\" gives\n"
    "\"Hotbird 13.0E\", cut to 15 characters) with a universal LNB, as Satellite > Add makes it; with it\n"
    "they are merged into the satellite of that name: a transponder of the same polarisation within 2 MHz\n"
    "of an existing one is that transponder (its symbol rate and FEC are updated), the others are added in\n"
    "frequency order. Circular polarisation is stored as left -> H, right -> V; code rates the receiver\n"
    "does not know become AUTO. DVB-S2 transponders are skipped unless --include-dvbs2. The limits (200 per\n"
    "satellite, 3072 in all, 128 satellites) are kept; what does not fit is counted. Prints\n"
    "\"Added 42, updated 3, unchanged 50, skipped 12 DVB-S2\". Exit status: 0 done (OUT written, also when\n"
    "nothing changed), 1 refused, also when the limits let nothing in (nothing written), 2 usage.";

// The defaults matter: an empty satellite means "add a new one", an empty position means "the data
// must hold exactly one satellite".
struct ImportTpOptions {
    std::string in;
    std::string source;
    std::string out;
    std::string satellite;
    std::string position;
    bool includeDvbS2 = false;
    bool backup = false;
};

// The satellite of the data to import: the only one, or the one at --position.
const ImportedSatellite* ChooseSatellite(const TuningDataResult& data, const ImportTpOptions& o, std::string& error) {
    // Without --position, data with no satellite is refused just like data with several. With it,
    // even a sole satellite has to match.
    if (o.position.empty()) {
        if (data.satellites.size() == 1) return &data.satellites[0];
        error = o.source + " holds " + std::to_string(data.satellites.size()) +
                " satellites; choose one with --position (for example 13.0E)";
        return nullptr;
    }
    // Parsed before the search, so a malformed position gets its own message instead of "holds no
    // satellite at".
    const std::optional<int> wanted = ParsePosition(o.position);
    if (!wanted) {
        error = "--position " + o.position + " is not a position such as 13.0E or 0.8W";
        return nullptr;
    }
    for (const ImportedSatellite& s : data.satellites)
        if (s.position == wanted) return &s;
    error = o.source + " holds no satellite at " + PositionText(*wanted);
    return nullptr;
}

// The result of ChooseSatellite points into data, so data has to stay alive until
// ImportTransponders returns.
int RunImportTp(const ImportTpOptions& o) {
    const QndLoadResult file = LoadQndFile(o.in);
    if (!file.ok) return ReportFailure(file.error);
    const TuningDataResult data = ReadTuningDataFile(o.source);
    if (!data.ok) return ReportFailure(data.error);
    std::string error;
    const ImportedSatellite* source = ChooseSatellite(data, o, error);
    if (!source) return ReportFailure(error);

    // The import edits this database in memory; the file at IN stays as it was unless OUT names
    // the same path.
    Database& db = *file.database;
    ImportRequest request;
    request.includeDvbS2 = o.includeDvbS2;
    // Stays empty when a satellite is to be added; for a merge it holds the one row found below.
    std::vector<int> satRows;
    if (!o.satellite.empty()) {
        request.merge = true;
        // The comparison is exact, including case, and the first of several satellites with equal
        // names wins.
        for (int i = 0; i < db.VisibleSatCount(); ++i)
            if (NameText(db.m_Sat[i].name) == o.satellite) {
                satRows.push_back(i);
                break;
            }
        if (satRows.empty()) return ReportFailure(o.in + " holds no satellite named \"" + o.satellite + "\"");
    }
    const ImportResult result = ImportTransponders(db, satRows, *source, request);
    const ImportCounts& c = result.counts;
    // Refused only if nothing at all got in: 5 not added with 3 updated still writes OUT, 5 not
    // added with none added or updated does not.
    if (c.notAdded > 0 && c.added == 0 && c.updated == 0) return ReportFailure(ImportSummaryText(c));
    // An empty string from WriteQndFile means success, so the summary is printed only once OUT is
    // written.
    if (std::string e = WriteQndFile(o.out, EncodeImage(db), WriteOptions{.keepBackup = o.backup}); !e.empty())
        return ReportFailure(e);
    std::cout << ImportSummaryText(result.counts) << std::endl;
    return kExitSuccess;
}

}  // namespace

void RegisterImportTpCommand(CLI::App& app, CliContext& context) {
    // Shared because the parser writes into these fields after this function has returned; the
    // callback's copy of the pointer keeps them alive.
    auto o = std::make_shared<ImportTpOptions>();
    CLI::App* cmd = app.add_subcommand("import-tp", "Import transponders from a DVB scan table or a satellites.xml.");
    cmd->footer(kImportTpHelp);
    cmd->add_option("IN", o->in, "the .qnd file to read")->required();
    cmd->add_option("SOURCE", o->source, "a DVB scan table or a satellites.xml")->required();
    cmd->add_option("OUT", o->out, "the .qnd file to write")->required();
    cmd->add_option("--satellite", o->satellite, "merge into the satellite of this name instead of adding one")
        ->type_name("NAME");
    cmd->add_option("--position", o->position, "the satellite of a satellites.xml at this position, e.g. 13.0E")
        ->type_name("POSITION");
    cmd->add_flag("--include-dvbs2", o->includeDvbS2, "import DVB-S2 transponders too (the receiver may not tune them)");
    cmd->add_flag("--backup", o->backup,
                  "keep the file that OUT replaces as OUT~ beside it; if that fails, nothing is written");
    // The context is captured by reference and must outlive the parsing of the command line.
    cmd->callback([o, &context] { context.exitCode = RunImportTp(*o); });
}

}  // namespace korvel::cli
