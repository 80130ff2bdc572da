// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small list whose channels lie on three transponders of two satellites, and CSV
// text built from the export's rows the way a spreadsheet would save them.

#include <algorithm>
#include <string>
#include <vector>

#include "ModelBuilder.h"
#include "core/csv/ChannelCsv.h"
#include "core/csv/CsvReader.h"

namespace korvel::test {

// AbcdeModel with C moved to Astra 12188/H and D to Hot Bird 10971/H: TV A, B, E and
// radio R, S, T stay on Astra 11778/V. FAV 1: C, A, radio T; FAV 2: E, B.
inline ModelBuilder CsvModel() {
    ModelBuilder b = AbcdeModel();
    b.AddSat(5, "Hot Bird", {10971});
    const ServiceTable& tv = b.db->m_ServiceTable[kListTv];
    b.db->m_Service[tv.entry[2]].serviceTp = b.AddTuning(12188, 27500, true, 3);
    b.db->m_Service[tv.entry[3]].serviceTp = b.AddTuning(10971, 29700, true, 5);
    return b;
}

using CsvRows = std::vector<std::vector<std::string>>;

// The export's header and rows, as fields.
inline CsvRows ExportRows(const Database& db) {
    CsvRows rows;
    rows.emplace_back(kChannelCsvHeader.begin(), kChannelCsvHeader.end());
    for (int list = 0; list < 2; ++list)
        for (int j = 0; j < db.m_ServiceTable[list].count; ++j) {
            const ChannelCsvFields f = ChannelCsvRow(db, list, j, DefaultCharset());
            rows.emplace_back(f.begin(), f.end());
        }
    return rows;
}

// A file's records as rows of fields.
inline CsvRows RowsOf(const std::string& csv) {
    CsvRows rows;
    for (CsvRecord& r : ReadCsv(csv).records) rows.push_back(std::move(r.fields));
    return rows;
}

// Rows as a file: fields quoted where they hold the separator, a quote or a line break.
inline std::string CsvTextOf(const CsvRows& rows, char separator = ',', const std::string& lineEnd = "\r\n",
                             bool bom = false) {
    std::string text = bom ? "\xEF\xBB\xBF" : "";
    for (const std::vector<std::string>& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i) text += separator;
            const std::string& f = row[i];
            if (f.find_first_of(std::string("\"\r\n") + separator) == std::string::npos) {
                text += f;
            } else {
                text += '"';
                for (char c : f) text += c == '"' ? std::string("\"\"") : std::string(1, c);
                text += '"';
            }
        }
        text += lineEnd;
    }
    return text;
}

// The rows of `list` (TV rows come first, after the header) reversed in place.
inline void ReverseListRows(CsvRows& rows, int list) {
    const auto isList = [list](const std::vector<std::string>& r) { return r[kCsvList] == kChannelCsvLists[list]; };
    const auto first = std::find_if(rows.begin() + 1, rows.end(), isList);
    const auto last = std::find_if_not(first, rows.end(), isList);
    std::reverse(first, last);
}

}  // namespace korvel::test
