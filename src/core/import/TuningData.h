// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Public tuning data: the DVBv5 initial-scan tables (one satellite per file, as
// under /usr/share/dvb/dvb-s) and the satellites.xml format (any number of
// satellites). Both read into satellites with their transponders in the model's
// units; bad input is refused whole, with the file and line of the first fault.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

inline constexpr std::size_t kMaxTuningDataBytes = 16u * 1024u * 1024u;
inline constexpr const char* kScanTableDir = "/usr/share/dvb/dvb-s";

struct ImportedTransponder {
    int freq = 0;        // MHz, rounded
    int polarH = 0;      // 1 horizontal (and circular left), 0 vertical (and circular right)
    int symbolRate = 0;  // kS/s, rounded
    int fec = 0;         // the record's code 0..6; rates the receiver does not know are AUTO
    bool dvbS2 = false;
    int line = 0;        // where it stands in its file
    bool operator==(const ImportedTransponder&) const = default;
};

struct ImportedSatellite {
    std::string name;             // Latin-1, as a satellite name stores it (not yet cut to 15)
    std::optional<int> position;  // tenths of a degree, negative west
    std::vector<ImportedTransponder> transponders;  // in file order
};

struct TuningDataResult {
    bool ok = false;
    std::string error;  // "FILE:LINE: reason", one line, set when !ok
    std::vector<ImportedSatellite> satellites;
};

// Reads text in either format: a satellites.xml when it starts with '<' (after
// blanks and a byte-order mark), a scan table otherwise. fileName names the source
// in errors and gives a scan table's satellite its name and position
// ("Hotbird-13.0E" is "Hotbird 13.0E" at 130).
TuningDataResult ParseTuningData(std::string_view text, const std::string& fileName);
// Reads a regular file of at most kMaxTuningDataBytes and parses it.
TuningDataResult ReadTuningDataFile(const std::string& path);

// "13.0E", "13E", "13.0 e", "3.0W" -> tenths of a degree (negative west).
std::optional<int> ParsePosition(std::string_view text);
// 130 -> "13.0E", -30 -> "3.0W".
std::string PositionText(int tenths);

struct ScanTableEntry {
    std::string fileName;  // "Hotbird-13.0E"
    std::string path;
    std::optional<int> position;
};

// The regular files of dir, sorted by name; none when dir cannot be read.
std::vector<ScanTableEntry> ListScanTables(const std::string& dir = kScanTableDir);

// Whether a filter the user typed matches an entry: a part of its name (case
// ignored), or a position ("19.2e", "13E") equal to its own.
bool MatchesSourceFilter(std::string_view filter, std::string_view name, std::optional<int> position);

}  // namespace korvel
