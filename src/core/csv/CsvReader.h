// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading CSV as the export writes it and as spreadsheets save it back: RFC 4180
// with either ',' or ';' between fields (';' where the locale writes a decimal
// comma), CRLF, LF or CR line ends, quoted fields holding separators, doubled
// quotes and line breaks. The bytes are UTF-8 with or without a byte-order mark,
// or Windows-1252 when they are not valid UTF-8 (older spreadsheets).

#include <string>
#include <string_view>
#include <vector>

namespace korvel {

struct CsvRecord {
    int line = 0;                     // the file's line on which the record starts, from 1
    std::vector<std::string> fields;  // UTF-8
};

struct CsvText {
    char separator = ',';
    // Records in file order; lines that hold nothing but separators are left out.
    std::vector<CsvRecord> records;
    // Set for a malformed record: the reason, without a line number, and the line.
    std::string error;
    int errorLine = 0;
};

// The separator is the one of ',' and ';' that the first record (the header) holds
// more often outside quotes; ',' when neither.
CsvText ReadCsv(std::string_view bytes);

}  // namespace korvel
