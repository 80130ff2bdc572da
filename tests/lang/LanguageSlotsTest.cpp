// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "core/import/TransponderImport.h"
#include "core/lang/LanguageSlots.h"

using namespace korvel;
using namespace korvel::lang;

namespace {

// Checks the table that ties interface elements to numbered slots of a language file, and the
// functions that turn a filled LanguageTable into the text shown. A test usually puts a text in a
// slot with fill, asks for an element by kind, group and id or by message name, and compares the
// answer with the translation or the English fallback. The tests share no tables, so they run in
// any order. Filled texts mostly end in a blank, as loaded ones do: element, column and combo box
// texts keep it, while messages, notices and the like drop it.
TEST(LanguageSlots, EveryUsedSlotRenamesSomethingAndNothingElseDoes) {
    std::set<int> slots;
    std::set<std::tuple<LangTarget, int, int, int>> keys;
    int previous = 0;
    for (const LangSlotEntry& e : LanguageSlotEntries()) {
        // Equal neighbours are allowed because one slot may serve several elements: slot 21 is the
        // text of a menu command and of a context command. Only a step backwards fails.
        EXPECT_GE(e.slot, previous) << "entries are in slot order";
        previous = e.slot;
        slots.insert(e.slot);
        // The whole key has to be unique, since a second entry for the same element would leave
        // its slot ambiguous. Entries may share kind, group and id as long as item differs.
        EXPECT_TRUE(keys.insert({e.kind, e.group, e.id, e.item}).second)
            << "slot " << e.slot << " names an element twice";
    }
    // Together with the two bounds below this proves there are no holes: N different whole numbers
    // whose smallest is 0 and largest is N - 1 must be all of 0 to N - 1.
    EXPECT_EQ(slots.size(), static_cast<std::size_t>(kLanguageUsedSlots));
    EXPECT_EQ(*slots.begin(), 0);
    EXPECT_EQ(*slots.rbegin(), kLanguageUsedSlots - 1);
}

// Each list gets one header per column and each selector one text per item, so a
// load rebuilds them with exactly their own counts.
TEST(LanguageSlots, ListsAndSelectorsAreCoveredWithoutGaps) {
    // Kind is part of the key, so a list and a selector with the same group number would still be
    // counted apart.
    std::map<std::pair<LangTarget, int>, std::set<int>> ids;
    for (const LangSlotEntry& e : LanguageSlotEntries()) {
        if (e.kind == LangTarget::ColumnHeader || e.kind == LangTarget::SelectorItem)
            ids[{e.kind, e.group}].insert(e.id);
    }
    // The number is how many columns or items the group must have. A column added to a list needs
    // its entry in the slot table and a new count here.
    const std::map<std::pair<LangTarget, int>, int> expected = {
        {{LangTarget::ColumnHeader, kSatList}, 2},      {{LangTarget::ColumnHeader, kTpList}, 4},
        {{LangTarget::ColumnHeader, kChannelList}, 8},  {{LangTarget::ColumnHeader, kFavList}, 2},
        {{LangTarget::SelectorItem, kListSelector}, 2}, {{LangTarget::SelectorItem, kFavSelector}, 7}};
    // The loop below visits only the expected groups, so this comparison is what catches a list or
    // selector that has slots but no expected count.
    ASSERT_EQ(ids.size(), expected.size());
    for (const auto& [key, count] : expected) {
        const std::set<int>& got = ids[key];
        // The same reasoning as for the slots: the channel list passes with 8 different ids
        // running from 0 to 7, and an id missing in the middle makes the size 7.
        EXPECT_EQ(got.size(), static_cast<std::size_t>(count)) << "group " << key.second;
        EXPECT_EQ(*got.begin(), 0);
        EXPECT_EQ(*got.rbegin(), count - 1);
    }
}

// One element to look up, with the slot it must take and the text it must show while that slot is
// empty.
struct TargetCase {
    const char* name;
    LangTarget kind;
    int group;
    int id;
    int slot;  // -1: no slot serves the element
    // Not compared when slot is -1, where the cases leave it empty.
    const char* english;
};

// Lets the test framework print a case by its name in failure messages instead of dumping the
// bytes of the struct.
std::ostream& operator<<(std::ostream& os, const TargetCase& c) { return os << c.name; }

// Holds no state of its own; it only gives the test access to its parameter.
class LanguageTargetTest : public testing::TestWithParam<TargetCase> {};

// A table filling every slot with its own number shows which slot each element takes.
LanguageTable NumberedTable() {
    LanguageTable table;
    // Runs to kLanguageSlotCount, so no slot stays empty and an English answer can't come from a
    // gap in the table. Slot 21 gets "#21 ", with the trailing blank a loaded text has.
    for (int slot = 0; slot < kLanguageSlotCount; ++slot) table.fill(slot, "#" + std::to_string(slot) + " ", slot);
    return table;
}

// Looks the element up twice, in a full table and in an empty one. The first answer reveals the
// slot by its number, the second the English fallback.
TEST_P(LanguageTargetTest, TakesItsSlotOrKeepsEnglish) {
    const TargetCase& c = GetParam();
    const std::string filled = TargetText(NumberedTable(), c.kind, c.group, c.id);
    const std::string unfilled = TargetText(LanguageTable(), c.kind, c.group, c.id);
    // An element without a slot has no entry to find and gets an empty text even from the full
    // table. The early return keeps such a case from being compared with "#-1 ".
    if (c.slot < 0) {
        EXPECT_EQ(FindLanguageSlot(c.kind, c.group, c.id), nullptr);
        EXPECT_EQ(filled, "");
        return;
    }
    // The blank is expected here because TargetText hands the slot's text on unchanged: the
    // language menu gives "#111 ".
    EXPECT_EQ(filled, "#" + std::to_string(c.slot) + " ");
    EXPECT_EQ(unfilled, c.english);
}

// The names become part of the test names, so each has to be unique and made of letters and
// digits. Kind matters as much as id: 32788 takes slot 56 as a context submenu but has no slot as
// a context command. Elements sharing a slot can still differ in their English, which belongs to
// the element and not to the slot.
INSTANTIATE_TEST_SUITE_P(
    Elements, LanguageTargetTest,
    testing::Values(
        TargetCase{"FileMenu", LangTarget::MenuBarItem, kMainMenu, kFileMenu, 0, "&File"},
        TargetCase{"LanguageMenu", LangTarget::MenuBarItem, kMainMenu, kLanguageMenu, 111, "Language"},
        TargetCase{"FileNewKeepsShortcutText", LangTarget::MenuCommand, kMainMenu, 57600, 7, "&New\tCtrl+N"},
        // Ours take slots after the original's, which a file from the original leaves empty.
        TargetCase{"HelpAbout", LangTarget::MenuCommand, kMainMenu, 57664, 130, "&About KORVEL 2.0..."},
        TargetCase{"EditMenu", LangTarget::MenuBarItem, kMainMenu, kEditMenu, 114, "&Edit"},
        TargetCase{"SortSubmenu", LangTarget::Submenu, kMainMenu, kSortMenu, 117, "Sort"},
        TargetCase{"OrderLike", LangTarget::MenuCommand, kMainMenu, 33020, 129, "Order Like..."},
        TargetCase{"FavDeleteSharesSatDelete", LangTarget::ContextCommand, kFavContextMenu, 32798, 14, "Delete"},
        // Move and go-to take the slot of their own text in both menus.
        TargetCase{"MenuMoveTo", LangTarget::MenuCommand, kMainMenu, 32819, 21, "Move to X"},
        TargetCase{"ContextMoveTo", LangTarget::ContextCommand, kChannelContextMenu, 32774, 21, "Move to X"},
        TargetCase{"MenuGoTo", LangTarget::MenuCommand, kMainMenu, 32820, 22, "Go to X"},
        TargetCase{"ContextGoTo", LangTarget::ContextCommand, kChannelContextMenu, 32783, 22, "Go to X"},
        TargetCase{"FavCutKeepsItsOwnSpacing", LangTarget::ContextCommand, kFavContextMenu, 32835, 53,
                   "Cut           ( Ctrl + X )"},
        TargetCase{"AddToFavSubmenu", LangTarget::ContextSubmenu, kChannelContextMenu, 32788, 56, "Add to Fav List"},
        TargetCase{"AddToFavItemsStayEnglish", LangTarget::ContextCommand, kChannelContextMenu, 32788, -1, ""},
        TargetCase{"ChannelTpColumn", LangTarget::ColumnHeader, kChannelList, 7, 43, "TP"},
        TargetCase{"Fav7Selector", LangTarget::SelectorItem, kFavSelector, 6, 50, "FAV 7 Channel List"},
        TargetCase{"ChannelDialogCancel", LangTarget::DialogControl, kChannelDialog, 2, 67, "Cancel"},
        TargetCase{"ChannelDialogCaptionStays", LangTarget::DialogCaption, kChannelDialog, kCaptionOnly, -1, ""},
        TargetCase{"SatelliteAddCaption", LangTarget::DialogCaption, kSatelliteDialog, kCaptionAdd, 91,
                   "Add New Satellite"},
        TargetCase{"SatelliteEditCaption", LangTarget::DialogCaption, kSatelliteDialog, kCaptionEdit, 102,
                   "Satellite Edit"},
        TargetCase{"InternetCaption", LangTarget::DialogCaption, kInternetDialog, kCaptionOnly, 86,
                   "Internet Channel Data Loader"},
        TargetCase{"StepDeleteTransponders", LangTarget::StepName, kMessages,
                   static_cast<int>(StepText::DeleteTransponders), 223, "Delete %1 transponders"},
        TargetCase{"NoticeRetrying", LangTarget::Notice, kMessages, static_cast<int>(NoticeText::Retrying), 262,
                   "Retrying"},
        TargetCase{"CsvSecondPart", LangTarget::CsvImportText, kMessages, static_cast<int>(CsvImportText::OtherList),
                   272, ": was it exported from another list?"},
        TargetCase{"FileErrorLarger", LangTarget::FileError, kMessages, static_cast<int>(FileErrorText::Larger), 299,
                   "larger than %1 bytes"}),
    [](const testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

TEST(LanguageSlots, GroupTextsFollowColumnOrderAndFallBackPerSlot) {
    LanguageTable table;
    // Only the first and last of the four columns are filled, so the result shows that each column
    // falls back alone: a half translated list mixes both languages and keeps its order.
    table.fill(30, "Frequenz ", 30);
    table.fill(33, "FEC ", 33);
    EXPECT_EQ(GroupTexts(table, LangTarget::ColumnHeader, kTpList),
              (std::vector<std::string>{"Frequenz ", "Polar", "Symbol", "FEC "}));
    // None of this selector's slots is filled, yet both items come back, so the count doesn't
    // depend on the translation.
    EXPECT_EQ(GroupTexts(table, LangTarget::SelectorItem, kListSelector).size(), 2u);
    // An unknown group gives an empty list, not an error.
    EXPECT_TRUE(GroupTexts(table, LangTarget::ColumnHeader, 4242).empty());
}

// Each combo box gets one text per item, in item order; a text several boxes show
// (OFF, ON, NORMAL) is one slot.
TEST(LanguageSlots, ChoicesCoverEveryItem) {
    LanguageTable table;
    // Slots 134 and 135 stand for OFF and ON. Filling them once has to change both combo boxes
    // checked below.
    table.fill(134, "AUS ", 134);
    table.fill(135, "EIN ", 135);
    EXPECT_EQ(ChoiceTexts(table, kSatelliteDialog, 1013), (std::vector<std::string>{"AUS ", "EIN "}));
    // The shared OFF text turns up as the second item here and as the first in the box above. The
    // other seven items have empty slots and stay English.
    EXPECT_EQ(ChoiceTexts(table, kSatelliteDialog, 1012),
              (std::vector<std::string>{"AUTO", "AUS ", "MINI A", "MINI B", "LNB1", "LNB2", "LNB3", "LNB4"}));
    EXPECT_EQ(ChoiceTexts(LanguageTable(), kTransponderDialog, 1016),
              (std::vector<std::string>{"1/2", "2/3", "3/4", "5/6", "6/7", "7/8", "Auto"}));
    EXPECT_EQ(ChoiceTexts(LanguageTable(), kChannelDialog, 1029), (std::vector<std::string>{"NORMAL", "AC3"}));
    // A control id without choices gives an empty list, even when the table has texts.
    EXPECT_TRUE(ChoiceTexts(table, kSatelliteDialog, 4242).empty());
}

// A message fills in what it names, in the order the text asks for; without the
// blank loading appends; English while no line filled its slot.
TEST(LanguageSlots, MessagesFillTheirPlaceholders) {
    // With an empty table the English text is used, and its %1 still gets the value.
    EXPECT_EQ(MessageText(LanguageTable(), kMsgDeleteDuplicateMany, {"12"}), "Delete 12 duplicate channels?");
    EXPECT_EQ(MessageText(LanguageTable(), kMsgLanguageTooLarge, {"1048576", "/a.lng"}),
              "Language file is too large (over 1048576 bytes): /a.lng");
    LanguageTable table;
    // Mixes every kind of percent sign: %2 ahead of %1, a bare one after 100, and the numbers 3
    // and 9, for which no value is passed. Unlike import texts, a message with fields the English
    // lacks is still used.
    table.fill(156, "%2: zu gro\xC3\x9F (%1), 100%, %3 %9 ", 156);
    // %1 takes the first value and %2 the second wherever they stand. A percent sign without a
    // matching value stays as written.
    EXPECT_EQ(MessageText(table, kMsgLanguageTooLarge, {"1", "/a.lng"}), "/a.lng: zu gro\xC3\x9F (1), 100%, %3 %9");
    // Without values nothing is filled in, and only the trailing blank goes.
    EXPECT_EQ(MessageText(table, kMsgLanguageTooLarge), "%2: zu gro\xC3\x9F (%1), 100%, %3 %9");
}

// A translated import text is used only with the English's printf fields: the same
// %d and %s in the same order and no other %. Any other text gives the English, so
// snprintf never meets a field it was not given, whoever built the table.
TEST(LanguageSlots, ImportTextsKeepTheEnglishFields) {
    // The four numbers are all different, so a count put in the wrong field would show. It is also
    // the text expected for every refused translation.
    const std::string english = "Added 3, updated 1, unchanged 2, skipped 4 DVB-S2";
    struct Case {
        const char* text;  // the summary's line in a file
        std::string shown;
    };
    // The first text is the only one accepted. The refused ones include a field with a width, %5d,
    // and a text with all four fields plus one stray percent sign, either after 100 or at the very
    // end.
    const Case cases[] = {
        {"Neu %d, ge\xC3\xA4ndert %d, gleich %d, ohne %d DVB-S2", "Neu 3, ge\xC3\xA4ndert 1, gleich 2, ohne 4 DVB-S2"},
        {"Neu %s, ge\xC3\xA4ndert %d, gleich %d, ohne %d", english},  // a text where a number goes
        {"Neu %d, ge\xC3\xA4ndert %d, gleich %d", english},           // a field left out
        {"Neu %d %d %d %d %d", english},                              // one too many
        {"Neu %d %d %d %n", english},
        {"Neu %d %d %d %5d", english},
        {"100% %d %d %d %d", english},
        {"Neu %d %d %d %d %", english},
    };
    ImportCounts counts;
    counts.added = 3;
    counts.updated = 1;
    counts.unchanged = 2;
    counts.skippedDvbS2 = 4;
    // The slot is asked for by element, so the test follows if the text moves to another number.
    // The result is used without a null check, which relies on the summary having an entry.
    const int slot = FindLanguageSlot(LangTarget::ImportText, kMessages, static_cast<int>(ImportText::Summary))->slot;
    for (const Case& c : cases) {
        LanguageTable table;
        table.fill(slot, std::string(c.text) + " ", slot);
        // First route: the text goes through a table, and ImportTextsIn builds the formats from
        // it.
        EXPECT_EQ(ImportSummaryText(counts, ImportTextsIn(table)), c.shown) << c.text;
        // Second route: the text is put straight into the formats, past the table.
        // ImportSummaryText must therefore check the fields itself, right before formatting, and
        // give the same result.
        ImportTextFormats unchecked = EnglishImportTexts();
        unchecked[static_cast<std::size_t>(ImportText::Summary)] = c.text;
        EXPECT_EQ(ImportSummaryText(counts, unchecked), c.shown) << c.text;
    }
    EXPECT_EQ(ImportSummaryText(counts, ImportTextsIn(LanguageTable())), english);
    // Leaving the formats out has to equal passing those of an empty table.
    EXPECT_EQ(ImportSummaryText(counts), english);
}

// The CSV exchange's texts keep the English's %1, %2 fields, in any order.
TEST(LanguageSlots, ExchangeTextsKeepTheEnglishFields) {
    const int slot =
        FindLanguageSlot(LangTarget::ExchangeText, kMessages, static_cast<int>(ExchangeText::PrintPage))->slot;
    // The first two keep both fields, one of them in reverse order. The third drops %2 and the
    // fourth has %3 in its place, so both fall back to English.
    const std::pair<const char*, const char*> cases[] = {
        {"Seite %1 von %2 ", "Seite %1 von %2"},
        {"%2 Seiten, diese %1 ", "%2 Seiten, diese %1"},
        {"Seite %1 ", "Page %1 of %2"},
        {"Seite %1 von %3 ", "Page %1 of %2"},
    };
    for (const auto& [text, shown] : cases) {
        LanguageTable table;
        table.fill(slot, text, slot);
        // ExchangeTextIn returns the pattern with %1 and %2 still in it; filling in the page
        // numbers is left to the caller.
        EXPECT_EQ(ExchangeTextIn(table, ExchangeText::PrintPage), shown) << text;
    }
    EXPECT_EQ(ExchangeTextIn(LanguageTable(), ExchangeText::PrintPage), "Page %1 of %2");
}

// Undo steps, notices and the CSV import's messages keep the English's %1, %2 fields,
// in any order; any other text gives the English.
TEST(LanguageSlots, StepsNoticesAndCsvTextsKeepTheEnglishFields) {
    struct Case {
        const char* line;
        const char* shown;
    };
    const int step = FindLanguageSlot(LangTarget::StepName, kMessages, static_cast<int>(StepText::OrderLike))->slot;
    // A refused line doesn't lose the value: the English pattern takes its place and a.qnd is
    // filled into that. Leaving out %1 is refused just like using %2, which this step doesn't
    // have.
    for (const Case& c : {Case{"Ordnen wie %1 ", "Ordnen wie a.qnd"}, Case{"Ordnen ", "Order channels like a.qnd"},
                          Case{"Ordnen wie %2 ", "Order channels like a.qnd"}}) {
        LanguageTable table;
        table.fill(step, c.line, step);
        EXPECT_EQ(StepTextIn(table, StepText::OrderLike, {"a.qnd"}), c.shown) << c.line;
    }
    const int notice =
        FindLanguageSlot(LangTarget::Notice, kMessages, static_cast<int>(NoticeText::OrderMatchedRest))->slot;
    // The literal is split after \xBC because the b of the next word is a hex digit and would be
    // read as part of the escape.
    for (const Case& c : {Case{"%3 \xC3\xBC" "brig, %1 von %2 ", "1 \xC3\xBC" "brig, 2 von 3"},
                          Case{"%1 von %2 ", "Matched 2 of 3 channels; the other 1 keep their order after them."}}) {
        LanguageTable table;
        table.fill(notice, c.line, notice);
        // Values go by number, not by position: %3 stands first in the German line and takes "1",
        // the third value.
        EXPECT_EQ(NoticeTextIn(table, NoticeText::OrderMatchedRest, {"2", "3", "1"}), c.shown) << c.line;
    }
    const int csv =
        FindLanguageSlot(LangTarget::CsvImportText, kMessages, static_cast<int>(CsvImportText::NotANumber))->slot;
    LanguageTable table;
    table.fill(csv, "Zeile %1: \"%2\" ist keine Kanalnummer ", csv);
    // Gives the patterns of all CSV messages at once, so one filled slot must change its own
    // pattern and leave the others, such as Twice, in English.
    CsvImportTextFormats texts = CsvImportTextsIn(table);
    EXPECT_EQ(texts[static_cast<std::size_t>(CsvImportText::NotANumber)], "Zeile %1: \"%2\" ist keine Kanalnummer");
    EXPECT_EQ(texts[static_cast<std::size_t>(CsvImportText::Twice)], CsvImportTextOf(CsvImportText::Twice));
    // Filling the slot again replaces the accepted text. The new one lacks %2, so the English
    // comes back and not the earlier translation.
    table.fill(csv, "Zeile %1: keine Kanalnummer ", csv);
    EXPECT_EQ(CsvImportTextsIn(table)[static_cast<std::size_t>(CsvImportText::NotANumber)],
              CsvImportTextOf(CsvImportText::NotANumber));
    EXPECT_EQ(StepTextIn(LanguageTable(), StepText::DeleteChannels, {"3"}), "Delete 3 channels");
}

TEST(LanguageSlots, LanguageOwnNameComesFromItsSlot) {
    LanguageTable table;
    // There is no English fallback for this text: an empty result means the table doesn't name its
    // language.
    EXPECT_EQ(LanguageOwnName(table), "");
    table.fill(113, "Espa\xC3\xB1ol ", 113);
    EXPECT_EQ(LanguageOwnName(table), "Espa\xC3\xB1ol");
}

TEST(LanguageSlots, TransponderCaptionIsPrefixDashName) {
    EXPECT_EQ(TransponderCaption(LanguageTable(), true, "Astra 19.2E"), "TP Edit - Astra 19.2E");
    EXPECT_EQ(TransponderCaption(LanguageTable(), false, "Astra 19.2E"), "TP New - Astra 19.2E");
    LanguageTable table;
    table.fill(103, "TP bearbeiten ", 103);
    // The prefix keeps its trailing blank and " - " follows it, hence the two blanks before the
    // dash.
    EXPECT_EQ(TransponderCaption(table, true, "Astra"), "TP bearbeiten  - Astra");
    // Slot 103 holds only the prefix for editing, so the caption for a new transponder stays
    // English.
    EXPECT_EQ(TransponderCaption(table, false, "Astra"), "TP New - Astra");
}

// Asks by slot number instead of by element and gets the English line with its placeholders
// unfilled.
TEST(LanguageSlots, EnglishTemplateIsWhatAFileCanHold) {
    EXPECT_EQ(EnglishTemplateText(0), "&File");
    EXPECT_EQ(EnglishTemplateText(7), "&New");  // a tab would end the text
    // The gap is wider than in the favourites menu's own text for slot 53, so the template can
    // differ from what an element with that slot shows.
    EXPECT_EQ(EnglishTemplateText(53), "Cut             ( Ctrl + X )");
    EXPECT_EQ(EnglishTemplateText(167), "%1 favourite entries move to the channels that stay.");
    EXPECT_EQ(EnglishTemplateText(171), "&Print...");
    // Used slots start at 0, so this is the first number past the last one, and it gives an empty
    // text.
    EXPECT_EQ(EnglishTemplateText(kLanguageUsedSlots), "");
}

}  // namespace
