// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/csv/ChannelCsv.h"

#include <span>

#include "core/ChannelText.h"

namespace korvel {

namespace {

// A template so that the header's C strings and a row's std::strings take the same path through
// CsvField. The line end is written after the last row too.
template <typename Fields>
void AppendRow(std::string& out, const Fields& fields) {
    // Commas go between fields whether or not they are empty, so a row without tuning still has 13
    // commas for its 14 columns.
    bool first = true;
    for (const auto& f : fields) {
        if (!first) out += ',';
        out += CsvField(f);
        first = false;
    }
    out += "\r\n";
}

}  // namespace

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    // The text Bob "X" becomes "Bob ""X""" with the outer quotes added and each inner one doubled.
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string FavouriteListsText(unsigned favMask) {
    // Bit f stands for list f + 1, so mask 69 (bits 0, 2 and 6) gives "1 3 7". Bits from kFavLists
    // up are ignored.
    std::string text;
    for (int f = 0; f < kFavLists; ++f)
        if ((favMask >> f) & 1u) text += (text.empty() ? "" : " ") + std::to_string(f + 1);
    return text;
}

ChannelCsvFields ChannelCsvRow(const Database& db, int list, int row, const Charset& set) {
    const ChannelRow r = ChannelRowOf(db, list, row);
    // The index is used unchecked, which is why ChannelsCsv and the import test the service's
    // range before they call.
    const ServiceRecord& s = db.m_Service[r.service];
    ChannelCsvFields f;
    f[kCsvList] = kChannelCsvLists[list == kListTv ? 0 : 1];
    f[kCsvNumber] = std::to_string(row + 1);
    f[kCsvName] = DecodeName(set, s.name);
    // The strings of f start empty, so skipping this block leaves the columns blank. A tuning
    // record with an unknown satellite loses just the satellite's name.
    if (const ServiceTpRecord* tp = r.tuning) {
        if (r.satellite >= 0) f[kCsvSatellite] = DecodeName(set, db.m_Sat[r.satellite].name);
        f[kCsvFrequency] = std::to_string(tp->freq);
        f[kCsvPolarisation] = tp->polarH ? "H" : "V";
        f[kCsvSymbolRate] = std::to_string(tp->symbolRate);
        f[kCsvFec] = FecText(tp->fec);
    }
    // The PID fields are masked, so bits outside kPidMask do not show up in the number.
    f[kCsvVideoPid] = std::to_string(s.videoPid & kPidMask);
    f[kCsvAudioPid] = std::to_string(s.audioPid & kPidMask);
    f[kCsvPcrPid] = std::to_string(s.pcrPid & kPidMask);
    f[kCsvScrambled] = s.scrambled ? "yes" : "no";
    f[kCsvLocked] = s.parentalLock ? "yes" : "no";
    f[kCsvFavourites] = FavouriteListsText(s.favMask);
    return f;
}

std::string ChannelsCsv(const Database& db, const Charset& set) {
    std::string out;
    AppendRow(out, std::span<const char* const>(kChannelCsvHeader));
    for (int list = 0; list < 2; ++list) {
        const ServiceTable& table = db.m_ServiceTable[list];
        for (int j = 0; j < table.count; ++j) {
            const ChannelRow row = ChannelRowOf(db, list, j);
            // A skipped row still uses up its number: if the second of three rows names no
            // service, the file lists 1 and 3. The import finds channels by this number, so the
            // rows must not be renumbered.
            if (row.service < 0 || row.service >= db.m_nServiceCount) continue;
            AppendRow(out, ChannelCsvRow(db, list, j, set));
        }
    }
    return out;
}

}  // namespace korvel
