// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV reader on what the export writes and what spreadsheets save back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/csv/CsvReader.h"

using namespace korvel;

namespace {

struct ReadCase {
    // Used as the test's name, so it is limited to letters, digits and underscores.
    const char* label;
    std::string input;
    char separator;
    // Each record as its line and its fields; empty when error is set.
    std::vector<std::pair<int, std::vector<std::string>>> records;
    // These defaults stand for a successful read, so only the cases that must fail spell out an
    // error and its line.
    std::string error = {};
    int errorLine = 0;
};

class CsvReaderTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CsvReaderTest, Reads) {
    const ReadCase& c = GetParam();
    const CsvText csv = ReadCsv(c.input);
    EXPECT_EQ(csv.error, c.error);
    EXPECT_EQ(csv.errorLine, c.errorLine);
    // The separator is checked for failed and empty input as well; a comma is expected where
    // nothing points to another.
    EXPECT_EQ(csv.separator, c.separator);
    // This has to stop the test on a mismatch, since the loop below indexes both vectors by the
    // expected count.
    ASSERT_EQ(csv.records.size(), c.records.size());
    for (std::size_t i = 0; i < c.records.size(); ++i) {
        EXPECT_EQ(csv.records[i].line, c.records[i].first) << "record " << i;
        EXPECT_EQ(csv.records[i].fields, c.records[i].second) << "record " << i;
    }
}

const std::string kBom = "\xEF\xBB\xBF";

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvReaderTest,
    ::testing::Values(
        ReadCase{"export",
                 "list,number,name\r\nTV,1,Das Erste\r\n",
                 ',',
                 {{1, {"list", "number", "name"}}, {2, {"TV", "1", "Das Erste"}}}},
        ReadCase{"semicolons_bom_crlf",
                 kBom + "list;number;name\r\nTV;1;A,B\r\n",
                 ';',
                 {{1, {"list", "number", "name"}}, {2, {"TV", "1", "A,B"}}}},
        ReadCase{"lf_and_no_final_break", "a,b\nc,d", ',', {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        ReadCase{"cr_alone", "a,b\rc,d\r", ',', {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        ReadCase{"quoted_separator_quote_and_break",
                 "a;b\r\n\"x;y\";\"say \"\"hi\"\"\r\nthere\"\r\nz;w\r\n",
                 ';',
                 {{1, {"a", "b"}}, {2, {"x;y", "say \"hi\"\r\nthere"}}, {4, {"z", "w"}}}},
        ReadCase{"empty_fields_and_trailing_separator",
                 "a,b,c\r\n,,\r\nx,,\r\n",
                 ',',
                 {{1, {"a", "b", "c"}}, {3, {"x", "", ""}}}},
        ReadCase{"blank_lines_skipped", "a,b\r\n\r\n,\r\nc,d\r\n", ',', {{1, {"a", "b"}}, {4, {"c", "d"}}}},
        ReadCase{"more_commas_than_semicolons_in_header",
                 "a,b;c,d\r\n1,2;3,4\r\n",
                 ',',
                 {{1, {"a", "b;c", "d"}}, {2, {"1", "2;3", "4"}}}},
        ReadCase{"separator_in_quoted_header_not_counted", "\"a;b;c\",d\r\n", ',', {{1, {"a;b;c", "d"}}}},
        ReadCase{"windows_1252", "name\r\nCaf\xE9 \x80\r\n", ',', {{1, {"name"}}, {2, {"Caf\xC3\xA9 \xE2\x82\xAC"}}}},
        ReadCase{"utf8_kept",
                 "name\nS\xC3\xBC"
                 "d\n",
                 ',',
                 {{1, {"name"}},
                  {2,
                   {"S\xC3\xBC"
                    "d"}}}},
        ReadCase{"unclosed_quote", "a,b\r\nc,\"open\r\nstill\r\n", ',', {}, "a quoted field is not closed", 2},
        ReadCase{
            "text_after_closing_quote", "a,b\r\n\"x\"y,z\r\n", ',', {}, "text after the closing quote of a field", 2},
        ReadCase{"quote_inside_field",
                 "a,b\r\nc,d\r\nx,y\"z\r\n",
                 ',',
                 {},
                 "a quote inside a field that does not begin with one",
                 3},
        ReadCase{"empty", "", ',', {}}, ReadCase{"bom_only", kBom, ',', {}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.label); });

}  // namespace
