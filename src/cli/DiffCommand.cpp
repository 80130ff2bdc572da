#include "cli/DiffCommand.h"

#include <iostream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/QndFile.h"
#include "core/tools/ModelDiff.h"

namespace korvel::cli {

namespace {

constexpr int kExitSame = 0;
constexpr int kExitDifferent = 1;
constexpr int kExitDiffError = 2;  // as diff(1): trouble is 2, not the usual failure code

constexpr const char* kDiffHelp =
    "Lists what differs between two .qnd files: satellites (with their antenna settings), transponders,\n"
    "TV and radio channels added, removed, renamed, changed (which fields) or moved (old and new number),\n"
    "and favourite lists changed. Exit status: 0 same, 1 different, 2 trouble.\n"
    "Matching: satellites by name, then by id (a new name is a rename); transponders of a satellite by\n"
    "frequency and polarisation; channels of each list by service id (not 0xFFFF) on the same satellite,\n"
    "frequency and polarisation, then by name there, then by name alone. A channel is moved when it\n"
    "leaves the longest run of channels that kept their relative order.";

// Names are Latin-1 bytes; both outputs are UTF-8.
std::string ToUtf8(const std::string& latin1) {
    std::string out;
    for (const char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string Quoted(const std::string& text) { return "\"" + ToUtf8(text) + "\""; }

std::string EntryLine(const DiffEntry& e) {
    std::ostringstream line;
    const char mark = e.kind == DiffKind::Added     ? '+'
                      : e.kind == DiffKind::Removed ? '-'
                      : e.kind == DiffKind::Moved   ? '>'
                                                    : '~';
    line << mark << ' ' << e.area << ' ';
    if (e.area == "tv" || e.area == "radio") {
        if (e.kind == DiffKind::Moved)
            line << Quoted(e.name) << " moved " << e.oldNumber << " -> " << e.newNumber;
        else
            line << (e.oldNumber ? e.oldNumber : e.newNumber) << ' ' << Quoted(e.name);
    } else {
        line << Quoted(e.name);
    }
    for (std::size_t k = 0; k < e.fields.size(); ++k) {
        const FieldChange& f = e.fields[k];
        line << (k ? ", " : ": ");
        if (f.field == "order")
            line << "order changed";
        else if (f.field == "added" || f.field == "removed")
            line << f.field << ' ' << ToUtf8(f.field == "added" ? f.after : f.before);
        else
            line << f.field << ' ' << Quoted(f.before) << " -> " << Quoted(f.after);
    }
    return line.str();
}

std::string HumanText(const ModelDiff& diff) {
    if (diff.Same()) return "The files hold the same lists.\n";
    std::ostringstream out;
    for (const DiffEntry& e : diff.entries) out << EntryLine(e) << '\n';
    out << diff.entries.size() << (diff.entries.size() == 1 ? " difference" : " differences") << '\n';
    return out.str();
}

std::string JsonText(const ModelDiff& diff) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const DiffEntry& e : diff.entries) {
        nlohmann::ordered_json j;
        j["area"] = e.area;
        j["kind"] = DiffKindText(e.kind);
        j["name"] = ToUtf8(e.name);
        if (e.oldNumber) j["oldNumber"] = e.oldNumber;
        if (e.newNumber) j["newNumber"] = e.newNumber;
        if (!e.fields.empty()) {
            nlohmann::ordered_json fields = nlohmann::ordered_json::array();
            for (const FieldChange& f : e.fields)
                fields.push_back({{"field", f.field}, {"before", ToUtf8(f.before)}, {"after", ToUtf8(f.after)}});
            j["fields"] = std::move(fields);
        }
        entries.push_back(std::move(j));
    }
    nlohmann::ordered_json doc;
    doc["same"] = diff.Same();
    doc["differences"] = std::move(entries);
    return doc.dump(2) + "\n";
}

int RunDiff(const std::string& pathA, const std::string& pathB, bool json) {
    const QndLoadResult a = LoadQndFile(pathA);
    if (!a.ok) {
        ReportFailure(a.error);
        return kExitDiffError;
    }
    const QndLoadResult b = LoadQndFile(pathB);
    if (!b.ok) {
        ReportFailure(b.error);
        return kExitDiffError;
    }
    const ModelDiff diff = DiffModels(*a.database, *b.database);
    std::cout << (json ? JsonText(diff) : HumanText(diff));
    std::cout.flush();
    if (!std::cout) {
        ReportFailure("cannot write to standard output");
        return kExitDiffError;
    }
    return diff.Same() ? kExitSame : kExitDifferent;
}

struct DiffOptions {
    std::string a;
    std::string b;
    bool json = false;
};

}  // namespace

void RegisterDiffCommand(CLI::App& app, CliContext& context) {
    auto options = std::make_shared<DiffOptions>();
    CLI::App* diff = app.add_subcommand("diff", "Compare the lists of two .qnd files.");
    diff->footer(kDiffHelp);
    diff->add_option("A", options->a, "the first .qnd file")->required();
    diff->add_option("B", options->b, "the second .qnd file")->required();
    diff->add_flag("--json", options->json, "one JSON document for scripts instead of the summary");
    diff->callback([options, &context] { context.exitCode = RunDiff(options->a, options->b, options->json); });
}

}  // namespace korvel::cli
