// SPDX-License-Identifier: GPL-3.0-or-later
// The import operation: the file's rows give each list's order, names, locks and
// favourite lists; channels without a row stay after them or go; every refusal
// names its line and changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "CsvFixture.h"
#include "core/DemoModel.h"
#include "core/Invariants.h"
#include "core/csv/CsvImport.h"

using namespace korvel;
using namespace korvel::test;

namespace {

// Row of the export's rows naming channel `number` of `list`.
std::vector<std::string>& RowOf(CsvRows& rows, int list, int number) {
    // The header row is searched too but cannot match, since its list field is a column title and
    // not a list's name. Numbers are compared as text. The reference points into `rows`, so a
    // caller edits the row in place; once its list or number is changed, the same call no longer
    // finds it.
    for (auto& r : rows)
        if (r[kCsvList] == kChannelCsvLists[list] && r[kCsvNumber] == std::to_string(number)) return r;
    // A wrong number in a test ends that test here, so no case can pass without having made its
    // edit.
    throw std::out_of_range("no such row");
}

// The rows go through real CSV text with CsvTextOf's defaults: commas, CRLF and no byte-order
// mark. As long as no field holds a line break, rows[i] is line i + 1 of the file, which is what
// the expected messages count on.
CsvImportResult Import(Database& db, const CsvRows& rows, bool deleteMissing = false) {
    return ImportChannelsCsv(db, CsvTextOf(rows), CsvImportOptions{.deleteMissing = deleteMissing}, DefaultCharset());
}

// `position` counts from 0, unlike the number in the file, and leads through the list's table to
// the service record. The lock is therefore read from whichever channel stands there after the
// import.
bool Locked(const Database& db, int list, int position) {
    return db.m_Service[db.m_ServiceTable[list].entry[position]].parentalLock;
}

TEST(CsvImport, TheExportComesBackUnchanged) {
    // The export's own text is imported, not rows rebuilt by the fixture, so writer and reader are
    // tested against each other. The encoded images must be equal byte for byte, and `changed`
    // must stay false although the summary is still given.
    ModelBuilder b = CsvModel();
    const auto before = EncodedImage(*b.db);
    const CsvImportResult r = ImportChannelsCsv(*b.db, ChannelsCsv(*b.db, DefaultCharset()), {}, DefaultCharset());
    EXPECT_EQ(r.error, "");
    EXPECT_FALSE(r.outcome.changed);
    EXPECT_EQ(EncodedImage(*b.db), before);
    ASSERT_EQ(r.outcome.messages.size(), 1u);
    EXPECT_EQ(r.outcome.messages[0].text, "Imported 5 TV and 3 radio channels.");
}

// A received name may fill all 16 bytes of its field, one more than the editor lets a
// name have: the export of such a list comes back, but a new name must still fit.
TEST(CsvImport, ANameLeftAsItStandsMayFillItsField) {
    ModelBuilder b = CsvModel();
    ServiceRecord& s = b.db->m_Service[b.db->m_ServiceTable[kListTv].entry[1]];
    // All 16 bytes are set, so no byte is left to end the name. The unchanged row must pass
    // because it asks for the name the record already has.
    std::fill(s.name.begin(), s.name.end(), static_cast<std::uint8_t>('N'));
    const auto before = EncodedImage(*b.db);
    const CsvImportResult same = ImportChannelsCsv(*b.db, ChannelsCsv(*b.db, DefaultCharset()), {}, DefaultCharset());
    EXPECT_EQ(same.error, "");
    EXPECT_EQ(EncodedImage(*b.db), before);

    CsvRows rows = ExportRows(*b.db);
    RowOf(rows, kListTv, 2)[kCsvName] = std::string(16, 'M');
    EXPECT_EQ(Import(*b.db, rows).error, "line 3: the name \"MMMMMMMMMMMMMMMM\" is longer than 15 characters");
    EXPECT_EQ(EncodedImage(*b.db), before);
}

TEST(CsvImport, RowsGiveOrderNamesLocksAndFavourites) {
    ModelBuilder b = CsvModel();
    CsvRows rows = ExportRows(*b.db);
    // The quotes make CsvTextOf quote the field and double them, and the é is UTF-8 in the file
    // but must be the single byte E9 in the record, as the expected order below shows.
    RowOf(rows, kListTv, 3)[kCsvName] = "Cé \"new\"";
    RowOf(rows, kListTv, 1)[kCsvLocked] = "yes";
    RowOf(rows, kListTv, 1)[kCsvFavourites] = "3";    // A leaves FAV 1, joins FAV 3
    RowOf(rows, kListTv, 2)[kCsvFavourites] = "2 1";  // B joins FAV 1
    // TV in the order E, C, A, B, D.
    const CsvRows tv(rows.begin() + 1, rows.begin() + 6);
    // `tv` is a copy taken after the edits, so the rows can be overwritten without losing one and
    // the edited fields move along. The temporary vector lives until the end of the full
    // expression, long enough for copy_n to read from its iterator.
    std::copy_n(std::vector<std::vector<std::string>>{tv[4], tv[2], tv[0], tv[1], tv[3]}.begin(), 5, rows.begin() + 1);

    // The number column still holds the old positions: the first row says 5 and so names E. A
    // row's number picks the channel, and the row's place in the file gives the channel its new
    // position.
    const CsvImportResult r = Import(*b.db, rows);
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.outcome.changed);
    EXPECT_EQ(FindInvariantViolation(*b.db), "");
    // Order joins the names without a separator, so this reads E, Cé "new", A, B, D.
    EXPECT_EQ(Order(*b.db, kListTv), "EC\xE9 \"new\"ABD");
    EXPECT_EQ(Order(*b.db, kListRadio), "RST");
    // The lock was set on the row of TV 1, and A now stands at position 2, so the lock has to
    // follow the channel and not the place.
    EXPECT_TRUE(Locked(*b.db, kListTv, 2));   // A
    EXPECT_FALSE(Locked(*b.db, kListTv, 3));  // B
    // FAV 1 was C, A, T. A drops out, C and T keep their order, and B is added at the end. In B's
    // "2 1" the order of the list numbers has no effect: B also keeps its place after E in FAV 2.
    EXPECT_EQ(FavNames(*b.db, 0), (std::vector<std::string>{"tv:C\xE9 \"new\"", "radio:T", "tv:B"}));
    EXPECT_EQ(FavNames(*b.db, 1), (std::vector<std::string>{"tv:E", "tv:B"}));
    EXPECT_EQ(FavNames(*b.db, 2), (std::vector<std::string>{"tv:A"}));
}

TEST(CsvImport, TheMaximumListReversed) {
    auto db = std::make_unique<Database>();
    MakeMaxModel(*db);
    const auto favsBefore = AllFavNames(*db);
    const std::string tvBefore = Order(*db, kListTv);
    const std::string radioBefore = Order(*db, kListRadio);
    CsvRows rows = ExportRows(*db);
    // Only the TV rows are turned round. The radio rows stay as exported, so the radio order and
    // the favourites serve as a check that nothing else moved.
    ReverseListRows(rows, kListTv);

    const CsvImportResult r = Import(*db, rows);
    ASSERT_EQ(r.error, "");
    // Both lists are at their maximum, so each of their channels must have been matched to a row.
    EXPECT_EQ(r.imported, (std::array<int, 2>{kMaxTv, kMaxRadio}));
    EXPECT_EQ(FindInvariantViolation(*db), "");
    std::vector<std::string> reversed;
    // The names are collected from last to first and then joined. Reversing the joined string
    // instead would also turn round the letters inside each name.
    for (int j = db->m_ServiceTable[kListTv].count - 1; j >= 0; --j)
        reversed.push_back(NameText(db->m_Service[db->m_ServiceTable[kListTv].entry[j]].name));
    std::string tvAfterReversedBack;
    for (const std::string& n : reversed) tvAfterReversedBack += n;
    EXPECT_EQ(tvAfterReversedBack, tvBefore);
    EXPECT_EQ(Order(*db, kListRadio), radioBefore);
    // Favourites are compared by name, so they must still lead to the same channels in the same
    // order although the TV positions have changed.
    EXPECT_EQ(AllFavNames(*db), favsBefore);
}

TEST(CsvImport, ColumnsByNameInAnyOrderAndCase) {
    ModelBuilder b = CsvModel();
    // Only the list and number columns pick the channel. The unknown "Note" column is passed over,
    // the blanks around "List" and the case of titles and list names do not matter, and a radio
    // row may come before a TV row.
    const CsvRows rows = {{"Note", "NUMBER", " List ", "Name"}, {"x", "2", "radio", "S2"}, {"", "1", "tv", "A1"}};
    const CsvImportResult r = Import(*b.db, rows);
    ASSERT_EQ(r.error, "");
    // One row per list is enough to move its channel: A is first already and only gets its new
    // name, while S goes from second to first with R and T following in their old order.
    EXPECT_EQ(Order(*b.db, kListTv), "A1BCDE");
    EXPECT_EQ(Order(*b.db, kListRadio), "S2RT");
    EXPECT_EQ(r.outcome.messages[0].text,
              "Imported 1 TV and 1 radio channels; 4 TV and 2 radio channels the file does not list keep their "
              "order after them.");
    // Without a favourites column the lists stay as they were, following their channels.
    EXPECT_EQ(FavNames(*b.db, 0), (std::vector<std::string>{"tv:C", "tv:A1", "radio:T"}));
}

TEST(CsvImport, ChannelsWithoutARowStayAfterOrGo) {
    for (const bool deleteMissing : {false, true}) {
        SCOPED_TRACE(deleteMissing);
        ModelBuilder b = CsvModel();
        const CsvRows all = ExportRows(*b.db);
        // all[0] is the header, TV n is all[n] and radio n is all[5 + n], so all[8] is radio 3.
        // Dropping the header would leave the file without column names.
        const CsvRows rows = {all[0], all[4], all[2], all[8]};  // TV D, B; radio T
        // The plan is made before the import because it counts against the list as it stands: A, C
        // and E have no row in TV, R and S none in radio, which gives 3 and 2.
        const CsvImportPlan plan = PlanCsvImport(*b.db, CsvTextOf(rows), {}, DefaultCharset());
        EXPECT_EQ(plan.missing, (std::array<int, 2>{3, 2}));

        const CsvImportResult r = Import(*b.db, rows, deleteMissing);
        ASSERT_EQ(r.error, "");
        EXPECT_EQ(FindInvariantViolation(*b.db), "");
        // Listed channels come first in the file's order, D then B. The unlisted ones either
        // follow in their old order, A, C, E, or are gone.
        EXPECT_EQ(Order(*b.db, kListTv), deleteMissing ? "DB" : "DBACE");
        EXPECT_EQ(Order(*b.db, kListRadio), deleteMissing ? "T" : "TRS");
        EXPECT_EQ(r.deleted, (deleteMissing ? std::array<int, 2>{3, 2} : std::array<int, 2>{0, 0}));
        using Names = std::vector<std::string>;
        // Deleting C and A must also take them out of FAV 1, leaving radio T alone; otherwise its
        // entries would lead to channels that no longer exist.
        EXPECT_EQ(FavNames(*b.db, 0), (deleteMissing ? Names{"radio:T"} : Names{"tv:C", "tv:A", "radio:T"}));
        EXPECT_EQ(FavNames(*b.db, 1), (deleteMissing ? Names{"tv:B"} : Names{"tv:E", "tv:B"}));
    }
}

TEST(CsvImport, DeleteQuestionCountsBothLists) {
    // The total of both lists decides between plural and singular: 10 + 2 gives "12 channels", 0 +
    // 1 gives "1 channel". A list with none is still shown as 0.
    EXPECT_EQ(CsvDeleteMissingQuestion({10, 2}), "Delete the 12 channels the file does not list (10 TV, 2 radio)?");
    EXPECT_EQ(CsvDeleteMissingQuestion({0, 1}), "Delete the 1 channel the file does not list (0 TV, 1 radio)?");
}

struct Refusal {
    // The label becomes part of the test's name, so it may hold only letters, digits and
    // underscores and must differ from the others.
    const char* label;
    std::function<void(CsvRows&)> edit;
    // The whole message is compared, so the line number and the quoted values are part of what a
    // case checks.
    std::string error;
};

class CsvImportRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(CsvImportRefusal, NamesTheLineAndChangesNothing) {
    ModelBuilder b = CsvModel();
    CsvRows rows = ExportRows(*b.db);
    // The edit touches the rows alone, so the image taken next is that of the untouched database.
    GetParam().edit(rows);
    const auto before = EncodedImage(*b.db);
    // Both passes use the same database. That works only because a refused import changes nothing,
    // which the comparison at the end of each pass confirms before the next begins.
    for (const bool deleteMissing : {false, true}) {
        const CsvImportResult r = Import(*b.db, rows, deleteMissing);
        EXPECT_EQ(r.error, GetParam().error);
        EXPECT_FALSE(r.outcome.changed);
        ASSERT_EQ(r.outcome.messages.size(), 1u);
        EXPECT_EQ(r.outcome.messages[0].text, GetParam().error);
        EXPECT_EQ(r.outcome.messages[0].caption, kCaptionError);
        EXPECT_EQ(EncodedImage(*b.db), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvImportRefusal,
    ::testing::Values(
        Refusal{"other_frequency_and_polarisation",
                [](CsvRows& r) {
                    // RowOf can be called again for the second edit because frequency and
                    // polarisation are not what it searches by.
                    RowOf(r, kListTv, 3)[kCsvFrequency] = "10714";
                    RowOf(r, kListTv, 3)[kCsvPolarisation] = "V";
                },
                "line 4: channel TV 3 is \"C\" on 12188/H here, the file says 10714/V: was it exported from another "
                "list?"},
        Refusal{"other_satellite", [](CsvRows& r) { RowOf(r, kListTv, 4)[kCsvSatellite] = "Astra"; },
                "line 5: channel TV 4 is \"D\" on Hot Bird 10971/H here, the file says Astra 10971/H: was it "
                "exported from another list?"},
        Refusal{"unknown_number", [](CsvRows& r) { RowOf(r, kListRadio, 3)[kCsvNumber] = "4"; },
                "line 9: there is no channel Radio 4 here"},
        Refusal{"number_zero", [](CsvRows& r) { RowOf(r, kListTv, 1)[kCsvNumber] = "0"; },
                "line 2: there is no channel TV 0 here"},
        Refusal{"not_a_number", [](CsvRows& r) { RowOf(r, kListTv, 2)[kCsvNumber] = "2.5"; },
                "line 3: \"2.5\" is not a channel number"},
        Refusal{"number_twice", [](CsvRows& r) { r[5] = r[1]; },
                "line 6: channel TV 1 is listed twice (also on line 2)"},
        Refusal{"name_too_long", [](CsvRows& r) { RowOf(r, kListTv, 1)[kCsvName] = "Sixteen letters!"; },
                "line 2: the name \"Sixteen letters!\" is longer than 15 characters"},
        Refusal{"name_beyond_the_set", [](CsvRows& r) { RowOf(r, kListTv, 1)[kCsvName] = "Euro \xE2\x82\xAC \xCE\xA9"; },
                "line 2: channel TV 1: the name \"Euro \xE2\x82\xAC \xCE\xA9\": \"\xCE\xA9\" (U+03A9) cannot be stored in Windows-1252"},
        Refusal{"unknown_list", [](CsvRows& r) { RowOf(r, kListRadio, 1)[kCsvList] = "Data"; },
                "line 7: unknown list \"Data\" (TV or Radio)"},
        // A long value is cut after 40 characters, never inside one.
        Refusal{"unknown_list_cut",
                [](CsvRows& r) {
                    // The reference is taken once, before the edit. After clear() the row no
                    // longer says Radio and RowOf would not find it.
                    std::string& list = RowOf(r, kListRadio, 1)[kCsvList];
                    list.clear();
                    // Each é takes two bytes, so 45 of them are 90 bytes. The cut must count
                    // characters: 40 stay, which is 80 bytes, and "..." follows.
                    for (int i = 0; i < 45; ++i) list += "\xC3\xA9";
                },
                [] {
                    std::string cut;
                    for (int i = 0; i < 40; ++i) cut += "\xC3\xA9";
                    return "line 7: unknown list \"" + cut + "...\" (TV or Radio)";
                }()},
        Refusal{"too_few_fields", [](CsvRows& r) { r[3].resize(5); },
                "line 4: malformed line: 5 fields where the header has 14"},
        Refusal{"no_number_column", [](CsvRows& r) { r[0][kCsvNumber] = "position"; },
                "line 1: the header has no \"number\" column"},
        Refusal{"locked_not_yes_or_no", [](CsvRows& r) { RowOf(r, kListTv, 5)[kCsvLocked] = "maybe"; },
                "line 6: locked is \"maybe\", not yes or no"},
        Refusal{"favourite_list_eight", [](CsvRows& r) { RowOf(r, kListTv, 5)[kCsvFavourites] = "2 8"; },
                "line 6: favourite lists \"2 8\": the lists are numbered 1 to 7"},
        Refusal{"favourite_list_twelve", [](CsvRows& r) { RowOf(r, kListTv, 5)[kCsvFavourites] = "12"; },
                "line 6: favourite lists \"12\": the lists are numbered 1 to 7"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.label); });

// The editor passes the messages in its language: a text with the English's fields
// is used, any other gives the English; a message in two parts takes each part's.
TEST(CsvImport, MessagesInTheEditorsLanguage) {
    struct Case {
        const char* label;
        // Each pair replaces one text by its id, and ids not named keep the English. A case can so
        // translate one part of a two-part message and leave the other.
        std::vector<std::pair<CsvImportText, const char*>> texts;
        std::function<void(CsvRows&)> edit;
        std::string error;
    };
    const auto otherSatellite = [](CsvRows& r) { RowOf(r, kListTv, 4)[kCsvSatellite] = "Astra"; };
    const auto noRadio4 = [](CsvRows& r) { RowOf(r, kListRadio, 3)[kCsvNumber] = "4"; };
    const Case cases[] = {
        {"translated", {{CsvImportText::NoSuchChannel, "Zeile %1: hier gibt es keinen Kanal %2 %3"}}, noRadio4,
         "Zeile 9: hier gibt es keinen Kanal Radio 4"},
        {"fields in another order", {{CsvImportText::NoSuchChannel, "Zeile %1: %3 (%2) fehlt"}}, noRadio4,
         "Zeile 9: 4 (Radio) fehlt"},
        {"a field left out", {{CsvImportText::NoSuchChannel, "Zeile %1: kein Kanal %3"}}, noRadio4,
         "line 9: there is no channel Radio 4 here"},
        {"a field too many", {{CsvImportText::NoSuchChannel, "Zeile %1: kein Kanal %2 %3 %4"}}, noRadio4,
         "line 9: there is no channel Radio 4 here"},
        {"second part", {{CsvImportText::OtherList, "; aus einer anderen Liste?"}}, otherSatellite,
         "line 5: channel TV 4 is \"D\" on Hot Bird 10971/H here, the file says Astra 10971/H; aus einer anderen "
         "Liste?"},
        {"both parts",
         {{CsvImportText::OtherTuning, "Zeile %1: %2 %3 ist \"%4\" auf %5, die Datei sagt %6"},
          {CsvImportText::OtherList, ": aus einer anderen Liste?"}},
         otherSatellite,
         "Zeile 5: TV 4 ist \"D\" auf Hot Bird 10971/H, die Datei sagt Astra 10971/H: aus einer anderen Liste?"},
        {"a value beyond Latin-1 stays UTF-8",
         {{CsvImportText::NameTooLong, "Zeile %1: \"%2\" hat mehr als %3 Zeichen"}},
         [](CsvRows& r) { RowOf(r, kListTv, 1)[kCsvName] = "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln!!!"; },
         "Zeile 2: \"Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln!!!\" hat mehr als 15 Zeichen"},
    };
    for (const Case& c : cases) {
        ModelBuilder b = CsvModel();
        CsvRows rows = ExportRows(*b.db);
        c.edit(rows);
        CsvImportOptions options;
        // The enum's value is the index into `texts`, and an entry left unset gives the English
        // text.
        for (const auto& [id, text] : c.texts) options.texts[static_cast<std::size_t>(id)] = text;
        // Planning alone already finds the error, so no import is run here. A fresh model per case
        // keeps the cases apart.
        EXPECT_EQ(PlanCsvImport(*b.db, CsvTextOf(rows), options, DefaultCharset()).error, c.error) << c.label;
    }
    // This starts from the complete English table, so the two entries replaced below are the only
    // ones in German.
    CsvImportTextFormats german = EnglishCsvImportTexts();
    german[static_cast<std::size_t>(CsvImportText::DeleteOne)] = "%1 Kanal l\xC3\xB6schen (%2 TV, %3 Radio)?";
    // The fields are found by their numbers and may change places: with {5, 3}, %2 gives 3 radio
    // and %1 gives 5 TV. The text has no full stop, as the summary adds it.
    german[static_cast<std::size_t>(CsvImportText::Summary)] = "%2 Radio- und %1 TV-Kan\xC3\xA4le importiert";
    EXPECT_EQ(CsvDeleteMissingQuestion({0, 1}, german), "1 Kanal l\xC3\xB6schen (0 TV, 1 Radio)?");
    EXPECT_EQ(CsvImportSummary({5, 3}, {0, 0}, false, german), "3 Radio- und 5 TV-Kan\xC3\xA4le importiert.");
}

TEST(CsvImport, MalformedQuotingIsRefusedWithItsLine) {
    ModelBuilder b = CsvModel();
    std::string text = ChannelsCsv(*b.db, DefaultCharset());
    text.insert(text.find("\r\nTV,3,") + 2 + 5, "\"");  // TV,3,"C,... never closed
    const auto before = EncodedImage(*b.db);
    const CsvImportResult r = ImportChannelsCsv(*b.db, text, {}, DefaultCharset());
    EXPECT_EQ(r.error, "line 4: malformed line: a quoted field is not closed");
    EXPECT_EQ(EncodedImage(*b.db), before);
}

TEST(CsvImport, AFavouriteListCannotGrowPastItsCapacity) {
    ModelBuilder b;
    b.AddSat(3, "Astra", {11778});
    const int tp = b.AddTuning(11778, 27500, false, 3);
    for (int i = 0; i < kFavCapacity + 1; ++i) b.AddChannel(kListTv, "C" + std::to_string(i), tp);
    // List index 2 is FAV 3 in the file. It is filled exactly to its capacity with C0 to C149,
    // which is still a valid model.
    for (int i = 0; i < kFavCapacity; ++i) b.AddFav(2, kListTv, i);
    ASSERT_EQ(FindInvariantViolation(*b.db), "");
    CsvRows rows = ExportRows(*b.db);
    RowOf(rows, kListTv, kFavCapacity + 1)[kCsvFavourites] = "3";
    const auto before = EncodedImage(*b.db);
    EXPECT_EQ(Import(*b.db, rows).error, "line 152: FAV 3 would hold more than 150 channels");
    EXPECT_EQ(EncodedImage(*b.db), before);

    // Room made on the same file: the first channel leaves FAV 3, the last joins it at the end.
    RowOf(rows, kListTv, 1)[kCsvFavourites] = "";
    // One channel leaves and one joins, so the count stays at 150. C0 is gone from the front,
    // which makes C1 the first, and C150 comes last.
    ASSERT_EQ(Import(*b.db, rows).error, "");
    EXPECT_EQ(b.db->m_nFavCount[2], kFavCapacity);
    EXPECT_EQ(FavNames(*b.db, 2).back(), "tv:C150");
    EXPECT_EQ(FavNames(*b.db, 2).front(), "tv:C1");
    EXPECT_EQ(FindInvariantViolation(*b.db), "");
}

}  // namespace
