// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which language slot replaces which text of the interface, and the English text
// each element shows while no language line has filled its slot.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/TextTable.h"
#include "core/csv/CsvImportTexts.h"
#include "core/import/ImportTexts.h"
#include "core/lang/LanguageFile.h"
#include "core/protocol/PortErrorTexts.h"

namespace korvel {

enum class LangTarget {
    MenuBarItem,     // group kMainMenu, id a MenuBarMenu
    MenuCommand,     // group kMainMenu, id the command number
    ContextCommand,  // group the context menu, id the command number
    ContextSubmenu,  // group the context menu, id the first command of the submenu
    ColumnHeader,    // group the list control, id the column index
    SelectorItem,    // group the combo box, id the item index
    DialogControl,   // group the dialog, id the control id
    DialogCaption,   // group the dialog, id kCaptionOnly / kCaptionAdd / kCaptionEdit
    CaptionPrefix,   // transponder dialog: "<prefix> - <satellite name>"
    Submenu,         // group kMainMenu, id a MenuBarMenu that opens from another menu
    DialogChoice,    // group the dialog, id the combo box, item the item index
    Message,         // group kMessages, id a MessageId; %1, %2, ... stand for what it names
    LanguageName,    // group kMessages, id 0: the language's own name in the Language menu
    ImportText,      // group kMessages, id an ImportText; printf fields %d, %s as the English has them
    ExchangeText,    // group kMessages, id an ExchangeText; %1, %2, ... stand for what it names
    StepName,        // group kMessages, id a StepText: an undo step's name after Edit > Undo
    Notice,          // group kMessages, id a NoticeText; %1, %2, ... stand for what it names
    CsvImportText,   // group kMessages, id a CsvImportText; %1, %2, ... as the English has them
    FileError,       // group kMessages, id a FileErrorText; %1 the file, %2 why
    PortError,       // group kMessages, id a PortErrorText; %1 the device
};

// The texts of File > Import CSV..., Export CSV..., Print... and Print Preview...: the
// menu items take their commands' slots, the rest are ExchangeText slots.
enum class ExchangeText {
    ImportMenu,
    ExportMenu,
    PrintMenu,
    PreviewMenu,
    ImportCaption,
    ExportCaption,
    CsvFilter,
    MissingTitle,
    MissingText,  // %1 TV, %2 radio channels
    MissingKept,
    DeleteMissing,
    ExportFailed,  // %1 the reason
    PrintFailed,
    PrintTv,
    PrintRadio,
    PrintFav,  // %1 the list's number
    PrintNumber,
    PrintName,
    PrintSatellite,
    PrintTransponder,
    PrintScrambled,
    PrintYes,
    PrintPage,  // %1 of %2
};

// The names of the undo steps our commands record; %1 a count or a file name.
enum class StepText {
    AddSatellite,
    EditSatellite,
    DeleteSatellite,
    ImportTransponders,
    AddTransponder,
    EditTransponder,
    DeleteTransponder,
    DeleteTransponders,
    AddChannel,
    EditChannel,
    DeleteChannel,
    DeleteChannels,
    AddToFavourites,
    DeleteFromFavourites,
    MoveChannels,
    CutChannels,
    CutFavourites,
    PasteChannels,
    PasteFavourites,
    SortByName,
    SortBySatellite,
    SortByServiceId,
    SortFreeFirst,
    DeleteDuplicate,
    DeleteDuplicates,
    DeleteUnnamed,
    DeleteUnnamedMany,
    DeleteScrambled,
    DeleteScrambledMany,
    OrderLike,
    DragSatellites,
    DragTransponders,
    DragChannels,
    DragFavourites,
    ImportChannelList,
    ReceiveList,
    LoadFromUrl,
};

// Our messages and notes outside the dialogs' own texts.
enum class NoticeText {
    OrderMatched,        // %1 matched of %2
    OrderMatchedRest,    // %1 matched of %2, %3 the others
    DownloadShort,       // %1 of %2 bytes
    DownloadNotDeleted,  // %1 the file, %2 its folder, %3 the system's reason
    DownloadCutOff,      // %1 one of the four reasons below
    CutOffHeaders,       // %1 seconds
    CutOffFile,
    CutOffArrived,
    CutOffAnnounced,
    Retrying,
    RetryingAfter,       // %1 the status it follows
};

namespace lang {

// Menus by identity: a menu without an entry here (an Edit menu, say) takes no slot.
enum MenuBarMenu { kFileMenu, kSatelliteMenu, kTransponderMenu, kChannelMenuBar, kViewMenu, kConnectionMenu,
                   kHelpMenu, kLanguageMenu, kEditMenu, kSortMenu, kTidyMenu, kCharsetMenu };

// The messages and status texts that have a slot.
enum MessageId {
    kMsgLanguageNotRemembered,
    kMsgLanguageNotLoaded,
    kMsgLanguageTooLarge,
    kMsgDeleteDuplicateOne,
    kMsgDeleteDuplicateMany,
    kMsgDeleteUnnamedOne,
    kMsgDeleteUnnamedMany,
    kMsgDeleteScrambledOne,
    kMsgDeleteScrambledMany,
    kMsgNoDuplicate,
    kMsgNoUnnamed,
    kMsgNoScrambled,
    kMsgFavMoveOne,
    kMsgFavMoveMany,
    kMsgNameUnstorable,  // %1 the character, %2 the character set
};

inline constexpr int kMessages = 0;

inline constexpr int kMainMenu = 128;
inline constexpr int kSatContextMenu = 144;
inline constexpr int kTpContextMenu = 143;
inline constexpr int kChannelContextMenu = 142;
inline constexpr int kFavContextMenu = 149;

inline constexpr int kSatList = 1003;
inline constexpr int kTpList = 1000;
inline constexpr int kChannelList = 1001;
inline constexpr int kFavList = 1002;
inline constexpr int kListSelector = 1023;  // TV / Radio
inline constexpr int kFavSelector = 1022;

inline constexpr int kChannelDialog = 130;
inline constexpr int kSerialDialog = 150;
inline constexpr int kFindDialog = 147;
inline constexpr int kGoToDialog = 145;
inline constexpr int kInternetDialog = 152;
inline constexpr int kMoveDialog = 146;
inline constexpr int kSatelliteDialog = 138;
inline constexpr int kTransponderDialog = 140;

inline constexpr int kCaptionOnly = 0;
inline constexpr int kCaptionAdd = 1;
inline constexpr int kCaptionEdit = 2;

// A language load sets the satellite list's two columns to these pixel widths; the
// other lists take their usual widths in fortieths of the client width.
inline constexpr int kSatColumnWidths[2] = {150, 170};

}  // namespace lang

struct LangSlotEntry {
    int slot;
    LangTarget kind;
    int group;
    int id;
    const char* english;  // the element's own built-in text
    int item = 0;         // DialogChoice: the item index
};

// Every element a language file can rename, in slot order (a slot may serve several).
std::span<const LangSlotEntry> LanguageSlotEntries();

// Slots 0 to kLanguageUsedSlots - 1 are shown somewhere: the original's and ours after them.
extern const int kLanguageUsedSlots;

// The entry of one element; nullptr when no slot serves it.
const LangSlotEntry* FindLanguageSlot(LangTarget kind, int group, int id);

// The slot's text when a line filled it, else the entry's English text.
std::string EntryText(const LanguageTable& table, const LangSlotEntry& entry);

// The text an element shows under the table; empty when no slot serves the element.
std::string TargetText(const LanguageTable& table, LangTarget kind, int group, int id);

// The texts of one group's elements of one kind in id order: a list's column
// headers, a selector's items, a dialog's controls.
std::vector<std::string> GroupTexts(const LanguageTable& table, LangTarget kind, int group);

// A combo box's item texts in item order; empty when no slot serves the box.
std::vector<std::string> ChoiceTexts(const LanguageTable& table, int dialog, int combo);

// A message's text with %1, %2, ... replaced by args in order.
std::string MessageText(const LanguageTable& table, lang::MessageId id, std::initializer_list<std::string> args = {});

// A text of the CSV exchange and printing, without the blank loading appends; English
// when the file leaves its slot empty or its %1, %2, ... fields differ from the English's;
// empty for a text without an ExchangeText slot.
std::string ExchangeTextIn(const LanguageTable& table, ExchangeText id);

// An undo step's name or a notice, with %1, %2, ... replaced by args; English when the
// file leaves its slot empty or its fields differ from the English's.
std::string StepTextIn(const LanguageTable& table, StepText id, std::initializer_list<std::string> args = {});
std::string NoticeTextIn(const LanguageTable& table, NoticeText id, std::initializer_list<std::string> args = {});

// File > Import CSV...'s messages in the language, for CsvImportOptions::texts.
CsvImportTextFormats CsvImportTextsIn(const LanguageTable& table);

// The forms and reasons of file errors in the language, for FileErrorIn.
FileErrorFormats FileErrorTextsIn(const LanguageTable& table);

// Why a serial device could not be opened, in the language, for PortErrorIn.
protocol::PortErrorFormats PortErrorTextsIn(const LanguageTable& table);

// Whether text has the printf fields of english: the same %d and %s in the same
// order and no other %.
bool PrintfFieldsMatch(std::string_view text, std::string_view english);

// Satellite > Import Transponders' texts in the language; ImportTextOf keeps a
// translation only where its printf fields are the English's.
ImportTextFormats ImportTextsIn(const LanguageTable& table);

// The language's own name (its slot, without the blank), or empty when the file leaves it out.
std::string LanguageOwnName(const LanguageTable& table);

// The transponder dialog's caption: "<prefix> - <satellite name>".
std::string TransponderCaption(const LanguageTable& table, bool edit, const std::string& satelliteName);

// The text an English language file gives a slot: the slot's first entry, up to
// the first character that ends a text and within LanguageTextLimit(slot).
std::string EnglishTemplateText(int slot);

}  // namespace korvel
