// SPDX-License-Identifier: GPL-3.0-or-later
// Reading public tuning data: DVB scan tables and satellites.xml, from text the
// tests write, each value as the record stores it and each fault refused with its line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/import/TuningData.h"

using namespace korvel;

namespace {

// One row of the scan-table suite. The text must hold exactly one block, because the test insists
// on one satellite with one transponder before it compares. The name becomes the suffix of the
// test's name, so it has to be unique among the rows and made of letters, digits and underscores,
// as GoogleTest requires.
struct BlockCase {
    const char* name;
    std::string text;
    ImportedTransponder expected;  // line is the block's
};

// Empty on purpose: it only ties the parameter type to the suite's name, which TEST_P and the
// instantiation below share.
class ScanTableBlock : public ::testing::TestWithParam<BlockCase> {};

// Runs one row through the parser and compares the resulting record as a whole, so a wrong unit,
// code, flag or line number fails the same check.
TEST_P(ScanTableBlock, ReadsAsTheRecordStoresIt) {
    const BlockCase& c = GetParam();
    const TuningDataResult r = ParseTuningData(c.text, "Test-13.0E");
    // The parser's own message is streamed, so a row that is refused by mistake reports the
    // reason. The assertions stop the test here, because the lines below index vectors that may be
    // empty.
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.satellites.size(), 1u);
    ASSERT_EQ(r.satellites[0].transponders.size(), 1u);
    // Frequency and symbol rate are divided by 1000 and rounded to the nearest whole: 11495500 kHz
    // must give 11496 MHz and 12000499 must give 12000, while 27499500 gives 27500 and 27499499
    // gives 27499. A rate without a code of its own, such as 3/5 or 9/10, must arrive as 6 (AUTO)
    // and not as an error.
    EXPECT_EQ(r.satellites[0].transponders[0], c.expected);
}

// freq MHz, polarH, kS/s, fec code (0 1/2, 1 2/3, 2 3/4, 3 5/6, 4 6/7, 5 7/8, 6 AUTO), DVB-S2, line
INSTANTIATE_TEST_SUITE_P(
    Keys, ScanTableBlock,
    ::testing::Values(
        BlockCase{"every_key",
                  "# comment\n[CHANNEL]\n\tDELIVERY_SYSTEM = DVBS\n\tFREQUENCY = 10719000\n\tPOLARIZATION = VERTICAL\n"
                  "\tSYMBOL_RATE = 27500000\n\tINNER_FEC = 3/4\n\tMODULATION = QPSK\n\tINVERSION = AUTO\n"
                  "\tROLLOFF = 35\n\tSTREAM_ID = 0\n\tPLS_CODE = 1\n",
                  {10719, 0, 27500, 2, false, 2}},
        BlockCase{"crlf_and_comments", "[X]\r\nFREQUENCY = 11000000 # kHz\r\nPOLARIZATION=HORIZONTAL\r\n"
                                       "SYMBOL_RATE = 22000000\r\nINNER_FEC = 5/6\r\n",
                  {11000, 1, 22000, 3, false, 1}},
        BlockCase{"rounded", "[C]\nFREQUENCY = 11495500\nPOLARIZATION = VERTICAL\nSYMBOL_RATE = 27499499\n",
                  {11496, 0, 27499, 6, false, 1}},
        BlockCase{"left_is_h", "[C]\nFREQUENCY = 11727480\nPOLARIZATION = LEFT\nSYMBOL_RATE = 27499500\n",
                  {11727, 1, 27500, 6, false, 1}},
        BlockCase{"right_is_v", "[C]\nFREQUENCY = 12000499\nPOLARIZATION = RIGHT\nSYMBOL_RATE = 1000\n",
                  {12000, 0, 1, 6, false, 1}},
        BlockCase{"fec_1_2", "[C]\nFREQUENCY=1000\nPOLARIZATION=VERTICAL\nSYMBOL_RATE=1000\nINNER_FEC=1/2\n",
                  {1, 0, 1, 0, false, 1}},
        BlockCase{"fec_2_3", "[C]\nFREQUENCY=1000\nPOLARIZATION=VERTICAL\nSYMBOL_RATE=1000\nINNER_FEC=2/3\n",
                  {1, 0, 1, 1, false, 1}},
        BlockCase{"fec_7_8", "[C]\nFREQUENCY=65000000\nPOLARIZATION=VERTICAL\nSYMBOL_RATE=45000000\nINNER_FEC=7/8\n",
                  {65000, 0, 45000, 5, false, 1}},
        BlockCase{"fec_6_7", "[C]\nFREQUENCY=1000\nPOLARIZATION=VERTICAL\nSYMBOL_RATE=1000\nINNER_FEC=6/7\n",
                  {1, 0, 1, 4, false, 1}},
        BlockCase{"fec_auto", "[C]\nFREQUENCY=1000\nPOLARIZATION=VERTICAL\nSYMBOL_RATE=1000\nINNER_FEC=AUTO\n",
                  {1, 0, 1, 6, false, 1}},
        BlockCase{"fec_absent_is_auto", "[C]\nFREQUENCY=1000\nPOLARIZATION=VERTICAL\nSYMBOL_RATE=1000\n",
                  {1, 0, 1, 6, false, 1}},
        BlockCase{"s2_3_5", "[C]\nDELIVERY_SYSTEM=DVBS2\nFREQUENCY=1000\nPOLARIZATION=VERTICAL\nSYMBOL_RATE=1000\n"
                            "INNER_FEC=3/5\nMODULATION=PSK/8\n",
                  {1, 0, 1, 6, true, 1}},
        BlockCase{"s2_4_5", "[C]\nDELIVERY_SYSTEM=DVBS2\nFREQUENCY=1000\nPOLARIZATION=VERTICAL\nSYMBOL_RATE=1000\n"
                            "INNER_FEC=4/5\n",
                  {1, 0, 1, 6, true, 1}},
        BlockCase{"s2_8_9", "[C]\nDELIVERY_SYSTEM=DVBS2\nFREQUENCY=1000\nPOLARIZATION=VERTICAL\nSYMBOL_RATE=1000\n"
                            "INNER_FEC=8/9\n",
                  {1, 0, 1, 6, true, 1}},
        BlockCase{"s2_9_10", "[C]\nDELIVERY_SYSTEM=DVBS2\nFREQUENCY=1000\nPOLARIZATION=VERTICAL\nSYMBOL_RATE=1000\n"
                             "INNER_FEC=9/10\n",
                  {1, 0, 1, 6, true, 1}},
        BlockCase{"s2_known_rate_kept", "[C]\nDELIVERY_SYSTEM = DVBS2\nFREQUENCY=1000\nPOLARIZATION=VERTICAL\n"
                                        "SYMBOL_RATE=1000\nINNER_FEC=2/3\n",
                  {1, 0, 1, 1, true, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two blocks in one text must become two transponders of a single satellite, whose name and
// position come from the source name and not from the bracketed block names.
TEST(ScanTable, BlocksInFileOrderWithNameAndPosition) {
    const std::string text =
        "# two blocks\n\n[CHANNEL]\nFREQUENCY = 12000000\nPOLARIZATION = VERTICAL\nSYMBOL_RATE = 27500000\n"
        "\n[OTHER NAME]\nDELIVERY_SYSTEM = DVBS2\nFREQUENCY = 10700000\nPOLARIZATION = HORIZONTAL\n"
        "SYMBOL_RATE = 30000000\nINNER_FEC = 9/10\n";
    // A full path is passed to show that the directories are dropped and only the last component,
    // Hotbird-13.0E, is used.
    const TuningDataResult r = ParseTuningData(text, "/usr/share/dvb/dvb-s/Hotbird-13.0E");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.satellites.size(), 1u);
    const ImportedSatellite& s = r.satellites[0];
    // The hyphen before the position turns into a blank. The position is also read from that
    // ending and kept in tenths of a degree, so 13.0E is 130.
    EXPECT_EQ(s.name, "Hotbird 13.0E");
    EXPECT_EQ(s.position, 130);
    ASSERT_EQ(s.transponders.size(), 2u);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas of the record would otherwise split the macro's arguments.
    EXPECT_EQ(s.transponders[0], (ImportedTransponder{12000, 0, 27500, 6, false, 3}));
    EXPECT_EQ(s.transponders[1], (ImportedTransponder{10700, 1, 30000, 6, true, 8}));

    // An underscore is turned into a blank just as the hyphen is. These three calls index the
    // first satellite without a check, which relies on the same text having parsed above.
    EXPECT_EQ(ParseTuningData(text, "Eutelsat5_5.0W").satellites[0].name, "Eutelsat5 5.0W");
    // West counts as negative, so 5.0W is -50.
    EXPECT_EQ(ParseTuningData(text, "Eutelsat5_5.0W").satellites[0].position, -50);
    // A name without a position has to give no value at all. Zero would not do as a marker, since
    // 0 is itself a position, 0.0E.
    EXPECT_EQ(ParseTuningData(text, "Local").satellites[0].position, std::nullopt);
}

// One refused input. Names need to be unique only within one instantiation: "no_frequency" occurs
// in both suites below and is told apart by the suite's prefix.
struct ErrorCase {
    const char* name;
    // A std::string and not a char pointer, so that a row can carry a NUL byte. The "nul" row
    // passes the length 5 explicitly, since a string built from the literal alone would end before
    // that byte.
    std::string text;
    std::string error;  // the whole error, or its start when it ends in "..."
};

// Shared by the scan-table and the satellites.xml rows. Both go through the same call without
// naming their format, so the parser has to tell them apart by the text itself.
class BadTuningData : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(BadTuningData, IsRefusedNamingTheLine) {
    const ErrorCase& c = GetParam();
    // The source name "in" is what the expected errors start with, as in "in:5: ...".
    const TuningDataResult r = ParseTuningData(c.text, "in");
    EXPECT_FALSE(r.ok);
    // A refusal must not hand out a partial result. Rows such as "no_frequency" begin with a
    // complete block, and even that one may not be returned.
    EXPECT_TRUE(r.satellites.empty());
    // A trailing "..." makes the row a prefix test: "in:2: FREQUENCY is not..." loses its three
    // dots and the error only has to start with "in:2: FREQUENCY is not". Without the dots the
    // whole text must match.
    if (c.error.ends_with("..."))
        EXPECT_TRUE(r.error.starts_with(c.error.substr(0, c.error.size() - 3))) << r.error;
    else
        EXPECT_EQ(r.error, c.error);
}

const std::string kGoodBlock = "[C]\nFREQUENCY = 11000000\nPOLARIZATION = VERTICAL\nSYMBOL_RATE = 27500000\n";

INSTANTIATE_TEST_SUITE_P(
    ScanTables, BadTuningData,
    ::testing::Values(
        ErrorCase{"binary", kGoodBlock + "\x01\x02\x00\x05", "in:5: byte 0x01: a binary file, not tuning data"},
        ErrorCase{"nul", std::string("[C]\n\0", 5), "in:2: byte 0x00: a binary file, not tuning data"},
        ErrorCase{"no_frequency", kGoodBlock + "\n[D]\nPOLARIZATION = VERTICAL\nSYMBOL_RATE = 1000\n",
                  "in:6: the block has no FREQUENCY"},
        ErrorCase{"no_frequency_last", "[D]\nPOLARIZATION = VERTICAL\nSYMBOL_RATE = 1000\n",
                  "in:1: the block has no FREQUENCY"},
        ErrorCase{"no_polarisation", "[D]\nFREQUENCY = 11000000\nSYMBOL_RATE = 1000\n",
                  "in:1: the block has no POLARIZATION"},
        ErrorCase{"no_symbol_rate", "[D]\nFREQUENCY = 11000000\nPOLARIZATION = LEFT\n",
                  "in:1: the block has no SYMBOL_RATE"},
        ErrorCase{"frequency_above", "[D]\nFREQUENCY = 65000500\n",
                  "in:2: frequency 65000500 kHz is outside the record's 1..65000 MHz"},
        ErrorCase{"frequency_zero", "[D]\nFREQUENCY = 499\n",
                  "in:2: frequency 499 kHz is outside the record's 1..65000 MHz"},
        ErrorCase{"frequency_negative", "[D]\nFREQUENCY = -11000000\n",
                  "in:2: frequency -11000000 kHz is outside the record's 1..65000 MHz"},
        ErrorCase{"frequency_huge", "[D]\nFREQUENCY = 999999999999999\n", "in:2: frequency 999999999999999 kHz..."},
        ErrorCase{"frequency_not_number", "[D]\nFREQUENCY = 11.5 GHz\n",
                  "in:2: FREQUENCY is not a whole number of kHz"},
        ErrorCase{"frequency_too_long", "[D]\nFREQUENCY = 99999999999999999999\n", "in:2: FREQUENCY is not..."},
        ErrorCase{"symbol_rate_above", "[D]\nSYMBOL_RATE = 45000500\n",
                  "in:2: symbol rate 45000500 is outside the record's 1..45000 kS/s"},
        ErrorCase{"symbol_rate_zero", "[D]\nSYMBOL_RATE = 0\n", "in:2: symbol rate 0 is outside..."},
        ErrorCase{"polarisation", kGoodBlock + "POLARIZATION = CIRCULAR\n",
                  "in:5: POLARIZATION \"CIRCULAR\" is not HORIZONTAL, VERTICAL, LEFT or RIGHT"},
        ErrorCase{"terrestrial", "[D]\nDELIVERY_SYSTEM = DVBT\n", "in:2: DELIVERY_SYSTEM \"DVBT\" is not DVBS or DVBS2"},
        ErrorCase{"key_before_block", "FREQUENCY = 11000000\n" + kGoodBlock,
                  "in:1: KEY = VALUE before the first [NAME] block"},
        ErrorCase{"bad_line", kGoodBlock + "garbage\n", "in:5: expected [NAME] or KEY = VALUE"},
        ErrorCase{"open_bracket", "[CHANNEL\n", "in:1: a block name needs its closing ']'"},
        ErrorCase{"empty", "# nothing\n\n", "in:3: no [NAME] block with a transponder"}),
    [](const auto& info) { return std::string(info.param.name); });

const std::string kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<satellites>\n";

// Faults in an attribute name the line on which the element stands, and a closing tag that does
// not fit names both its own line and that of the open element. In "value_with_line_breaks" the
// value has 67 characters, and the error keeps the first 40: seven up to the J, then 33 of the 60
// nines. Line breaks and control characters in it are written as escapes.
INSTANTIATE_TEST_SUITE_P(
    SatellitesXml, BadTuningData,
    ::testing::Values(
        ErrorCase{"unclosed_root", kXmlHead + "<sat name=\"A\" position=\"130\">\n</sat>\n",
                  "in:5: <satellites> of line 2 is not closed"},
        ErrorCase{"mismatched", kXmlHead + "<sat name=\"A\" position=\"130\">\n</satellites>\n",
                  "in:4: </satellites> does not close <sat> of line 3"},
        ErrorCase{"unquoted", kXmlHead + "<sat name=A position=\"130\"/>\n</satellites>\n",
                  "in:3: the value of name is not in quotes"},
        ErrorCase{"twice", kXmlHead + "<sat name=\"A\" name=\"B\" position=\"1\"/></satellites>",
                  "in:3: attribute name given twice"},
        ErrorCase{"glued", kXmlHead + "<sat name=\"A\"position=\"1\"/></satellites>",
                  "in:3: attributes need a blank between them"},
        ErrorCase{"text", kXmlHead + "<sat name=\"A\" position=\"1\">hello</sat></satellites>",
                  "in:3: text is not part of satellites.xml"},
        ErrorCase{"doctype", "<!DOCTYPE satellites [<!ENTITY x \"y\">]>\n<satellites/>",
                  "in:1: a DOCTYPE or CDATA section is not part of satellites.xml"},
        ErrorCase{"entity", kXmlHead + "<sat name=\"&bogus;\" position=\"1\"/></satellites>",
                  "in:3: unknown entity \"&bogus;\""},
        // An entity's name may hold a line break: the error stays one line.
        ErrorCase{"entity_with_line_break", kXmlHead + "<sat name=\"&>\n<x;\" position=\"1\"/></satellites>",
                  "in:3: unknown entity \"&>\\n<x;\""},
        ErrorCase{"bad_character_reference", kXmlHead + "<sat name=\"&#x\t1;\" position=\"1\"/></satellites>",
                  "in:3: bad character reference \"&#x\\t1;\""},
        ErrorCase{"lt_in_value", kXmlHead + "<sat name=\"a<b\" position=\"1\"/></satellites>",
                  "in:3: '<' in the value of name"},
        ErrorCase{"after_root", kXmlHead + "<sat name=\"A\" position=\"1\"><transponder frequency=\"11000000\" "
                                           "symbol_rate=\"27500000\" polarization=\"0\"/></sat></satellites>\n<x/>",
                  "in:4: content after the end of <satellites>"},
        ErrorCase{"wrong_root", "<channels/>", "in:1: expected <satellites>, not <channels>"},
        ErrorCase{"wrong_child", kXmlHead + "<sat name=\"A\" position=\"1\">\n<channel/></sat></satellites>",
                  "in:4: <channel> in <sat>, expected <transponder>"},
        ErrorCase{"comment_open", kXmlHead + "<!-- no end", "in:3: unterminated comment"},
        ErrorCase{"no_sat", kXmlHead + "</satellites>", "in:3: no <sat> in <satellites>"},
        ErrorCase{"no_position", kXmlHead + "<sat name=\"A\"/></satellites>", "in:3: no position attribute"},
        ErrorCase{"position_range", kXmlHead + "<sat name=\"A\" position=\"1801\"/></satellites>",
                  "in:3: position 1801 is not between -1800 and 1800"},
        ErrorCase{"no_frequency", kXmlHead + "<sat name=\"A\" position=\"1\">\n<transponder symbol_rate=\"1000\" "
                                             "polarization=\"0\"/></sat></satellites>",
                  "in:4: no frequency attribute"},
        ErrorCase{"frequency_range", kXmlHead + "<sat name=\"A\" position=\"1\">\n<transponder frequency=\"70000000\" "
                                                "symbol_rate=\"1000\" polarization=\"0\"/></sat></satellites>",
                  "in:4: frequency 70000000 kHz is outside the record's 1..65000 MHz"},
        ErrorCase{"symbol_rate_range", kXmlHead + "<sat name=\"A\" position=\"1\">\n<transponder frequency=\"1000\" "
                                                  "symbol_rate=\"46000000\" polarization=\"0\"/></sat></satellites>",
                  "in:4: symbol rate 46000000 is outside the record's 1..45000 kS/s"},
        ErrorCase{"polarization", kXmlHead + "<sat name=\"A\" position=\"1\">\n<transponder frequency=\"1000\" "
                                             "symbol_rate=\"1000\" polarization=\"4\"/></sat></satellites>",
                  "in:4: polarization 4 is not 0 to 3"},
        ErrorCase{"system", kXmlHead + "<sat name=\"A\" position=\"1\">\n<transponder frequency=\"1000\" "
                                       "symbol_rate=\"1000\" polarization=\"0\" system=\"2\"/></sat></satellites>",
                  "in:4: system 2 is not 0 (DVB-S) or 1 (DVB-S2)"},
        ErrorCase{"not_number", kXmlHead + "<sat name=\"A\" position=\"1\">\n<transponder frequency=\"11 GHz\" "
                                           "symbol_rate=\"1000\" polarization=\"0\"/></sat></satellites>",
                  "in:4: frequency \"11 GHz\" is not a whole number"},
        // A value may hold line breaks and controls, and be long: the error stays one line.
        ErrorCase{"value_with_line_breaks",
                  kXmlHead + "<sat name=\"A\" position=\"1\">\n<transponder frequency=\"1\n2&#27;[2J" +
                      std::string(60, '9') + "\" symbol_rate=\"1000\" polarization=\"0\"/></sat></satellites>",
                  "in:4: frequency \"1\\n2\\x1b[2J" + std::string(33, '9') + "\"... is not a whole number"},
        ErrorCase{"children_in_transponder",
                  kXmlHead + "<sat name=\"A\" position=\"1\">\n<transponder frequency=\"1000\" symbol_rate=\"1000\" "
                             "polarization=\"0\"><x/></transponder></sat></satellites>",
                  "in:4: <transponder> holds no elements"}),
    [](const auto& info) { return std::string(info.param.name); });

// One well-formed document with the variations a reader must accept: a byte order mark, CRLF line
// ends, a comment before the root, either kind of quote, and a transponder closed by its own tag
// or by "/>".
TEST(SatellitesXml, ReadsEverySatelliteWithItsTransponders) {
    const std::string text =
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- made by hand -->\r\n<satellites>\r\n"
        "  <sat name=\"Hot Bird 13.0&#176;E &amp; more\" flags=\"0\" position=\"130\">\r\n"
        "    <transponder frequency=\"10719000\" symbol_rate=\"27500000\" polarization=\"1\" fec_inner=\"3\"/>\r\n"
        "    <transponder frequency='10723000' symbol_rate='29900000' polarization='0' fec_inner='4' "
        "system='0' modulation='1'></transponder>\r\n"
        "    <transponder frequency=\"11013000\" symbol_rate=\"30000000\" polarization=\"2\" fec_inner=\"6\" "
        "system=\"1\" modulation=\"2\"/>\r\n"
        "    <transponder frequency=\"11034000\" symbol_rate=\"27500000\" polarization=\"3\"/>\r\n"
        "  </sat>\r\n"
        "  <sat name=\"Thor &#x3A9;\" position=\"-8\"/>\r\n"
        "</satellites>\r\n";
    const TuningDataResult r = ParseTuningData(text, "satellites.xml");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.satellites.size(), 2u);
    // Names are kept with one byte per character, so the degree sign of &#176; is the single byte
    // 0xB0. The literal is split in two because the following E would otherwise be read as another
    // hex digit of the escape.
    EXPECT_EQ(r.satellites[0].name, "Hot Bird 13.0\xB0" "E & more");
    EXPECT_EQ(r.satellites[0].position, 130);
    ASSERT_EQ(r.satellites[0].transponders.size(), 4u);
    // Polarization 1 is vertical here and 0 horizontal, the reverse of the record's flag, so "1"
    // becomes 0. The file's fec_inner 3 (3/4) becomes the record's code 2.
    EXPECT_EQ(r.satellites[0].transponders[0], (ImportedTransponder{10719, 0, 27500, 2, false, 5}));
    EXPECT_EQ(r.satellites[0].transponders[1], (ImportedTransponder{10723, 1, 29900, 3, false, 6}));
    // Polarization 2 is stored as horizontal and 3, in the next record, as vertical. The rate 8/9
    // has no code in the record and becomes AUTO.
    EXPECT_EQ(r.satellites[0].transponders[2], (ImportedTransponder{11013, 1, 30000, 6, true, 7}));
    // This transponder gives neither fec_inner nor system: the defaults are AUTO and DVB-S.
    EXPECT_EQ(r.satellites[0].transponders[3], (ImportedTransponder{11034, 0, 27500, 6, false, 8}));
    // A character beyond the one-byte range, here U+03A9, is replaced by a question mark instead
    // of making the file fail.
    EXPECT_EQ(r.satellites[1].name, "Thor ?");
    // The attribute is already in tenths of a degree, so it is taken as it stands, with west
    // negative.
    EXPECT_EQ(r.satellites[1].position, -8);
    // A satellite without transponders is kept, while a scan table without any is refused.
    EXPECT_TRUE(r.satellites[1].transponders.empty());
}

// fec_inner: 0 auto, 1 1/2, 2 2/3, 3 3/4, 4 5/6, 5 7/8, 6 8/9, 7 3/5, 8 4/5, 9 9/10; others AUTO.
TEST(SatellitesXml, FecInnerMapsToTheRecordsCodes) {
    // Indexed by the file's value. Code 4 (6/7) does not occur, because fec_inner has no value for
    // that rate: 4 is 5/6 and gives code 3, 5 is 7/8 and gives code 5. The last entry is for 10,
    // beyond the known values, which must fall back to AUTO and not be refused.
    const int expected[] = {6, 0, 1, 2, 3, 5, 6, 6, 6, 6, 6};
    for (int fec = 0; fec <= 10; ++fec) {
        // The XML declaration is left out, which also shows that a document may start directly
        // with its root element.
        const std::string text = "<satellites><sat name=\"A\" position=\"1\"><transponder frequency=\"1000\" "
                                 "symbol_rate=\"1000\" polarization=\"0\" fec_inner=\"" +
                                 std::to_string(fec) + "\"/></sat></satellites>";
        const TuningDataResult r = ParseTuningData(text, "x");
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.satellites[0].transponders[0].fec, expected[fec]) << "fec_inner " << fec;
    }
}

// Checks the size limit from both sides, one byte above it and exactly on it, and then a path that
// is a directory.
TEST(TuningDataFile, RefusesMoreThan16MiBAndWhatIsNotAFile) {
    // The process id in the name keeps test programs that run at the same time out of each other's
    // files.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("korvel-import-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string big = (dir / "big").string();
    {
        // The inner block closes the stream, so its buffered text is in the file before truncate
        // changes the size.
        std::ofstream out(big);
        out << kGoodBlock;
    }
    // Growing a file with truncate fills the new part with NUL bytes, so a file one byte over the
    // limit needs no 16 MiB of writing.
    ASSERT_EQ(::truncate(big.c_str(), static_cast<off_t>(kMaxTuningDataBytes) + 1), 0);
    TuningDataResult r = ReadTuningDataFile(big);
    EXPECT_FALSE(r.ok);
    // The size error names the file but no line, as it concerns the file as a whole.
    EXPECT_EQ(r.error, big + ": larger than 16 MiB, not tuning data");

    // Exactly 16 MiB is read (and here refused for its NUL padding, naming the line).
    ASSERT_EQ(::truncate(big.c_str(), static_cast<off_t>(kMaxTuningDataBytes)), 0);
    r = ReadTuningDataFile(big);
    EXPECT_EQ(r.error, big + ":5: byte 0x00: a binary file, not tuning data");

    r = ReadTuningDataFile(dir.string());
    EXPECT_FALSE(r.ok);
    // Only the presence of a message is required here, its wording is left open.
    EXPECT_FALSE(r.error.empty());
    std::filesystem::remove_all(dir);
}

// Text and number are converted in both directions, with tenths of a degree as the unit and west
// negative.
TEST(Position, ParsesAndPrints) {
    // Case and blanks do not matter, and the decimal may be missing: "13E" and "13.0E" are both
    // 130. No value comes back for more than 180 degrees, a second decimal, a missing side or a
    // leading sign, since only the letter gives the side.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"13.0E", 130}, {"13E", 130}, {"19.2e", 192}, {" 3.0 W", -30}, {"0.8W", -8}, {"180.0E", 1800},
        {"180.1E", std::nullopt}, {"13.05E", std::nullopt}, {"13.0", std::nullopt}, {"E", std::nullopt},
        {"-3.0W", std::nullopt}, {"", std::nullopt}, {"1x.0E", std::nullopt}};
    for (const auto& [text, tenths] : cases) EXPECT_EQ(ParsePosition(text), tenths) << text;
    EXPECT_EQ(PositionText(130), "13.0E");
    // A value between -10 and 0 is the delicate one: -8 / 10 is 0 in integer division and loses
    // the sign, yet the text must still say W.
    EXPECT_EQ(PositionText(-8), "0.8W");
    // Zero belongs to the east side.
    EXPECT_EQ(PositionText(0), "0.0E");
}

// A filter accepts a source when its text occurs in the name or when it reads as the source's
// position. An empty filter accepts the source.
TEST(SourceFilter, MatchesNameOrPosition) {
    EXPECT_TRUE(MatchesSourceFilter("", "Hotbird-13.0E", 130));
    EXPECT_TRUE(MatchesSourceFilter("hotb", "Hotbird-13.0E", 130));
    // "13E" does not occur in "Hotbird-13.0E", so this match can only come from the position, 130
    // on both sides.
    EXPECT_TRUE(MatchesSourceFilter("13E", "Hotbird-13.0E", 130));
    // Here the name has no position in it at all, and the blanks around the filter and its small
    // letter must not matter.
    EXPECT_TRUE(MatchesSourceFilter(" 13.0e ", "Hot Bird", 130));
    // Read as a position this is -130, so the side is part of the comparison.
    EXPECT_FALSE(MatchesSourceFilter("13W", "Hotbird-13.0E", 130));
    EXPECT_FALSE(MatchesSourceFilter("astra", "Hotbird-13.0E", 130));
    // A source without a position can be found by its name only.
    EXPECT_FALSE(MatchesSourceFilter("19.2E", "Local", std::nullopt));
}

// The listing takes names and positions from the file names alone, as the three files have the
// same content.
TEST(ScanTableDir, ListsRegularFilesByName) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("korvel-tables-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sub");
    // Created out of alphabetical order, so the order checked below has to come from the listing.
    // The unnamed stream is closed at the end of the statement, which leaves the file complete.
    for (const char* n : {"Thor-0.8W", "Astra-19.2E", "Local"}) std::ofstream(dir / n) << kGoodBlock;
    const std::vector<ScanTableEntry> list = ListScanTables(dir.string());
    // Three and not four: the directory "sub" is not listed.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].fileName, "Astra-19.2E");
    EXPECT_EQ(list[0].position, 192);
    EXPECT_EQ(list[1].fileName, "Local");
    EXPECT_EQ(list[1].position, std::nullopt);
    EXPECT_EQ(list[2].path, (dir / "Thor-0.8W").string());
    EXPECT_EQ(list[2].position, -8);
    // A directory that does not exist gives an empty list and no exception.
    EXPECT_TRUE(ListScanTables((dir / "missing").string()).empty());
    std::filesystem::remove_all(dir);
}

}  // namespace
