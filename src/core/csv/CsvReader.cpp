// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/csv/CsvReader.h"

#include <algorithm>

#include "core/lang/TextDecoding.h"

namespace korvel {

namespace {

// Turns the bytes of a CSV file into records of UTF-8 fields. ReadCsv brings the bytes to UTF-8,
// picks the separator from the first record and then lets Parser walk the text once. The separator
// has to be set in the CsvText before run(), because the parser compares against it there. A
// malformed record ends the walk and clears the records gathered so far, so a caller gets records
// or an error, not both.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The byte-order mark goes first, otherwise it would stay as part of the first header name.
std::string AsUtf8(std::string_view bytes) {
    if (bytes.starts_with(kBom)) bytes.remove_prefix(kBom.size());
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return EncodeUtf8(DecodeUserText(bytes));
}

// A doubled quote flips `quoted` twice and so changes nothing. For a;b;"c,d" the counts are 2
// semicolons and 0 commas, which gives ';'.
char FindSeparator(std::string_view text) {
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\r' || c == '\n') break;
        commas += c == ',';
        semicolons += c == ';';
    }
    return semicolons > commas ? ';' : ',';
}

// Keeps a view of the text and a reference to the result, so both must outlive the parser.
class Parser {
public:
    Parser(std::string_view text, CsvText& out) : m_text(text), m_out(out) {}

    void run() {
        while (m_pos < m_text.size()) {
            CsvRecord record;
            record.line = m_line;
            if (!readRecord(record.fields)) return;
            const bool blank =
                std::all_of(record.fields.begin(), record.fields.end(), [](const std::string& f) { return f.empty(); });
            if (!blank) m_out.records.push_back(std::move(record));
        }
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    char peek() const { return m_text[m_pos]; }

    bool fail(const char* reason, int line) {
        m_out.error = reason;
        m_out.errorLine = line;
        m_out.records.clear();
        return false;
    }

    // Moves past a line end at m_pos (CRLF, LF or CR) and counts it.
    void skipLineEnd() {
        if (peek() == '\r') ++m_pos;
        if (!atEnd() && peek() == '\n') ++m_pos;
        ++m_line;
    }

    // After a separator the loop runs once more even at the end of the text, so "a," gives two
    // fields, the second empty.
    bool readRecord(std::vector<std::string>& fields) {
        const int start = m_line;
        for (;;) {
            std::string field;
            if (!atEnd() && peek() == '"') {
                if (!readQuoted(field, start)) return false;
            } else {
                while (!atEnd() && peek() != m_out.separator && peek() != '\r' && peek() != '\n') {
                    if (peek() == '"') return fail("a quote inside a field that does not begin with one", m_line);
                    field += m_text[m_pos++];
                }
            }
            fields.push_back(std::move(field));
            if (atEnd()) return true;
            if (peek() == m_out.separator) {
                ++m_pos;
                continue;
            }
            skipLineEnd();
            return true;
        }
    }

    bool readQuoted(std::string& field, int start) {
        ++m_pos;
        for (;;) {
            // Reports the line the record starts on, since by now m_line has run on to the end of
            // the file.
            if (atEnd()) return fail("a quoted field is not closed", start);
            const char c = m_text[m_pos];
            if (c == '"') {
                if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '"') {
                    field += '"';
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                if (!atEnd() && peek() != m_out.separator && peek() != '\r' && peek() != '\n')
                    return fail("text after the closing quote of a field", m_line);
                return true;
            }
            field += c;
            ++m_pos;
            // A line break inside quotes belongs to the field; count it as the file's line.
            if (c == '\n' || (c == '\r' && (atEnd() || peek() != '\n'))) ++m_line;
        }
    }

    std::string_view m_text;
    CsvText& m_out;
    std::size_t m_pos = 0;
    int m_line = 1;
};

}  // namespace

CsvText ReadCsv(std::string_view bytes) {
    CsvText out;
    // Held in a local because Parser only views it.
    const std::string text = AsUtf8(bytes);
    out.separator = FindSeparator(text);
    Parser(text, out).run();
    return out;
}

}  // namespace korvel
