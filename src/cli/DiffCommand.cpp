// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/DiffCommand.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/ImageFormat.h"
#include "core/QndFile.h"
#include "core/Utf8.h"
#include "core/tools/ModelDiff.h"

namespace korvel::cli {

namespace {

// Scripts tell these three apart, so 1 must not be returned for trouble in this command.
constexpr int kExitSame = 0;
constexpr int kExitDifferent = 1;
constexpr int kExitDiffError = 2;  // as diff(1): trouble is 2, not the usual failure code

// The exit statuses named in this text repeat the three constants above; change them together.
constexpr const char* kDiffHelp =
    "Lists what differs between two .qnd files: satellites (with their antenna settings), transponders,\n"
    "TV and radio channels added, removed, renamed, changed (which fields) or moved (old and new number),\n"
    "and favourite lists changed. Exit status: 0 same, 1 different, 2 trouble.\n"
    "Channel numbers say whose they are: A:5 is number 5 in the first file, B:5 in the second.\n"
    "Names are in double quotes; a quote, a backslash and control characters in them are escaped\n"
    "(\\\", \\\\, \\n, \\r, \\t, \\xHH). A file shorter than a full image is read as far as it goes,\n"
    "the rest as empty, and named in a warning on standard error.\n"
    "Matching: satellites by name, then by id (a new name is a rename); transponders of a satellite by\n"
    "frequency and polarisation; channels of each list by service id (not 0xFFFF) on the same satellite,\n"
    "frequency and polarisation, then by name there, then by name alone. A channel is moved when it\n"
    "leaves the longest run of channels that kept their relative order.";

std::string QuotedList(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + QuotedText(n);
    return out;
}

// Builds one line from mark, area, name and field changes. A channel "News" that went from 5 to 2
// in the TV list reads: > tv "News" moved A:5 -> B:2.
std::string EntryLine(const DiffEntry& e) {
    std::ostringstream line;
    // Any kind other than added, removed and moved, such as a rename, gets the tilde.
    const char mark = e.kind == DiffKind::Added     ? '+'
                      : e.kind == DiffKind::Removed ? '-'
                      : e.kind == DiffKind::Moved   ? '>'
                                                    : '~';
    line << mark << ' ' << e.area << ' ';
    // Just the two channel lists print numbers. A number of 0 means there is none on that side, so
    // its A: or B: part is left out.
    if (e.area == "tv" || e.area == "radio") {
        if (e.kind == DiffKind::Moved)
            line << QuotedText(e.name) << " moved A:" << e.oldNumber << " -> B:" << e.newNumber;
        else
            line << (e.oldNumber ? "A:" + std::to_string(e.oldNumber) + ' ' : "")
                 << (e.newNumber ? "B:" + std::to_string(e.newNumber) + ' ' : "")
                 << QuotedText(e.name);
    } else {
        line << QuotedText(e.name);
    }
    // The first change follows a colon and later ones a comma, so an entry without fields ends
    // after its name or numbers.
    for (std::size_t k = 0; k < e.fields.size(); ++k) {
        const FieldChange& f = e.fields[k];
        line << (k ? ", " : ": ");
        // Three field names decide the layout: "order" has no values, "added" and "removed" carry
        // a list of channels, and the rest carry before and after. JsonText makes the same
        // distinction, so a new special name has to be handled in both.
        if (f.field == "order")
            line << "order changed";
        else if (f.field == "added" || f.field == "removed")
            line << f.field << ' ' << QuotedList(f.channels);
        else
            line << f.field << ' ' << QuotedText(f.before) << " -> " << QuotedText(f.after);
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

// Holds the same entries as HumanText, but with names unquoted, since the JSON writer does its own
// escaping. That writer throws on text that is not valid UTF-8, so the strings in the diff must be
// UTF-8. The ordered type keeps the keys in the order they are set here.
std::string JsonText(const ModelDiff& diff) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const DiffEntry& e : diff.entries) {
        nlohmann::ordered_json j;
        j["area"] = e.area;
        j["kind"] = DiffKindText(e.kind);
        j["name"] = e.name;
        // Unlike in the text form, the numbers are written for any area that has them; 0 leaves
        // the key out, so a reader must not expect both.
        if (e.oldNumber) j["oldNumber"] = e.oldNumber;
        if (e.newNumber) j["newNumber"] = e.newNumber;
        if (!e.fields.empty()) {
            nlohmann::ordered_json fields = nlohmann::ordered_json::array();
            for (const FieldChange& f : e.fields) {
                nlohmann::ordered_json field;
                field["field"] = f.field;
                if (f.field == "added" || f.field == "removed") {
                    nlohmann::ordered_json channels = nlohmann::ordered_json::array();
                    for (const std::string& name : f.channels) channels.push_back(name);
                    field["channels"] = std::move(channels);
                } else if (f.field != "order") {
                    // An "order" change gets neither channels nor before and after; its object
                    // holds the field name alone.
                    field["before"] = f.before;
                    field["after"] = f.after;
                }
                fields.push_back(std::move(field));
            }
            j["fields"] = std::move(fields);
        }
        entries.push_back(std::move(j));
    }
    nlohmann::ordered_json doc;
    doc["same"] = diff.Same();
    doc["differences"] = std::move(entries);
    return doc.dump(2) + "\n";
}

// A short file is compared as the receiver would read it, but not silently.
void WarnIfShort(const std::string& path, const QndLoadResult& file) {
    if (file.fileSize >= image::kQndFileSize) return;
    std::string line = path + " holds " + std::to_string(file.fileSize) + " of " +
                       std::to_string(image::kQndFileSize) + " bytes; the rest is read as empty";
    // Control characters would break the warning's single line. The cast matters where char is
    // signed: bytes from 0x80 up would be negative, pass the test for less than 0x20, and turn a
    // UTF-8 path into question marks.
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    std::cerr << "korvel-cli: " << line << std::endl;
}

// Loads both files before comparing, so an error in A is reported without reading B. What
// ReportFailure returns is dropped on purpose: it is 1, which here would mean that the files
// differ.
int RunDiff(const std::string& pathA, const std::string& pathB, bool json, const Charset& set) {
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
    // The warnings go to standard error, so the JSON on standard output stays parsable.
    WarnIfShort(pathA, a);
    WarnIfShort(pathB, b);
    const ModelDiff diff = DiffModels(*a.database, *b.database, set);
    std::cout << (json ? JsonText(diff) : HumanText(diff));
    // Buffered output can fail as late as the flush, so the stream is tested after it. Otherwise a
    // full disk could end with status 0 or 1 although the result was not written.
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
    std::string charset;
};

}  // namespace

void RegisterDiffCommand(CLI::App& app, CliContext& context) {
    // Parsing fills these fields after this function has returned; the callback's copy of the
    // pointer keeps them alive until then. The context is captured by reference and has to outlive
    // the parse.
    auto options = std::make_shared<DiffOptions>();
    CLI::App* diff = app.add_subcommand("diff", "Compare the lists of two .qnd files.");
    diff->footer(kDiffHelp);
    diff->add_option("A", options->a, "the first .qnd file")->required();
    diff->add_option("B", options->b, "the second .qnd file")->required();
    diff->add_flag("--json", options->json, "one JSON document for scripts instead of the summary");
    AddCharsetOption(diff, options->charset);
    diff->callback([options, &context] {
        // The set is looked up here, not at registration, because the option's value is not known
        // before parsing.
        context.exitCode = RunDiff(options->a, options->b, options->json, ChosenCharset(options->charset));
    });
}

}  // namespace korvel::cli
