// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lang/LanguageSlots.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/CommandIds.h"
#include "core/lang/TextDecoding.h"

namespace korvel {

using namespace lang;
using namespace cmd;

namespace {

using K = LangTarget;

// The rows store their id as a plain int, whatever enum it comes from. ExchangeTextIn makes the
// same cast before it searches, so a row is found by exactly the value written here.
constexpr int Exchange(ExchangeText t) { return static_cast<int>(t); }

// An import text's row: its id and its English text from kImportTexts.
constexpr LangSlotEntry Import(int slot, ImportText t) {
    // The cast value is both the row's id and, in ImportTextsIn, the index of the text in the
    // returned set. The values therefore have to run from 0 without gaps, because FieldTexts asks
    // for ids 0, 1, 2 and so on. The group is kMessages because FieldText searches no other.
    return {slot, K::ImportText, kMessages, static_cast<int>(t), ImportTextOf(t)};
}

// A step row carries its English text itself, where Import takes it from a shared list. That
// English also decides which numbered fields a translation must have: StepTextIn drops a loaded
// text whose fields do not match it.
constexpr LangSlotEntry Step(int slot, StepText t, const char* english) {
    return {slot, K::StepName, kMessages, static_cast<int>(t), english};
}

// Built like Step but under its own kind. Both use the group kMessages and may well have equal
// ids, so the kind is what keeps a notice and a step apart in FindLanguageSlot.
constexpr LangSlotEntry Notice(int slot, NoticeText t, const char* english) {
    return {slot, K::Notice, kMessages, static_cast<int>(t), english};
}

// The English comes from the protocol's own list, so a port error reads the same whether it is
// taken from there or from an empty language table.
constexpr LangSlotEntry PortError(int slot, protocol::PortErrorText t) {
    // The enum value indexes kPortErrorTexts, so the order of that list must follow the enum.
    // kEntries is constexpr, which makes an index past the end of the list a compile error; two
    // texts in swapped order would still compile.
    return {slot, K::PortError, kMessages, static_cast<int>(t), protocol::kPortErrorTexts[static_cast<std::size_t>(t)]};
}

// Rows of this kind need not stand together: they fill slots 285 to 299 and then 303 to 305, since
// new texts go to the end of the table. FileErrorTextsIn is not affected, as it searches by id and
// not by slot.
constexpr LangSlotEntry FileError(int slot, FileErrorText t) {
    // As with the port errors, the enum value is the position in the English list, and it is the
    // index in the set FileErrorTextsIn returns. A new value needs its text at the same position
    // and a row in kEntries.
    return {slot, K::FileError, kMessages, static_cast<int>(t), kFileErrorTexts[static_cast<std::size_t>(t)]};
}

// A CSV import message's row: its id and its English text from kCsvImportTexts.
constexpr LangSlotEntry Csv(int slot, CsvImportText t) {
    // NameUnstorable has slot 302, away from the other CSV texts in 264 to 284. Its place in the
    // returned set still follows from the enum value, so slot numbers and enum values may drift
    // apart freely.
    return {slot, K::CsvImportText, kMessages, static_cast<int>(t), CsvImportTextOf(t)};
}

// To give a new text a slot, add one row at the end with the next slot number, its
// target and its English text (a message names what it shows as %1, %2, ...), then
// add its line to every file in res/lang. A file that lacks the line (every file
// from the original stops at slot 112) keeps the English text there.
constexpr LangSlotEntry kEntries[] = {
    {0, K::MenuBarItem, kMainMenu, kFileMenu, "&File"},
    {1, K::MenuBarItem, kMainMenu, kSatelliteMenu, "Satellite"},
    {2, K::MenuBarItem, kMainMenu, kTransponderMenu, "Transponder"},
    {3, K::MenuBarItem, kMainMenu, kChannelMenuBar, "Channel"},
    {4, K::MenuBarItem, kMainMenu, kViewMenu, "&View"},
    {5, K::MenuBarItem, kMainMenu, kConnectionMenu, "&Connection"},
    {6, K::MenuBarItem, kMainMenu, kHelpMenu, "&Help"},
    {7, K::MenuCommand, kMainMenu, kFileNew, "&New\tCtrl+N"},
    {8, K::MenuCommand, kMainMenu, kFileOpen, "&Open...\tCtrl+O"},
    {9, K::MenuCommand, kMainMenu, kFileSave, "&Save\tCtrl+S"},
    {10, K::MenuCommand, kMainMenu, kFileSaveAs, "Save &As..."},
    {11, K::MenuCommand, kMainMenu, kAppExit, "E&xit"},
    {12, K::MenuCommand, kMainMenu, kSatAdd, "Add"},
    {12, K::ContextCommand, kSatContextMenu, kCtxSatAdd, "Add"},
    {13, K::MenuCommand, kMainMenu, kSatEdit, "Edit"},
    {13, K::ContextCommand, kSatContextMenu, kCtxSatEdit, "Edit"},
    {14, K::MenuCommand, kMainMenu, kSatDelete, "Delete"},
    {14, K::ContextCommand, kSatContextMenu, kCtxSatDelete, "Delete"},
    {14, K::ContextCommand, kFavContextMenu, kCtxFavDelete, "Delete"},
    {15, K::MenuCommand, kMainMenu, kTpAdd, "Add"},
    {15, K::ContextCommand, kTpContextMenu, kCtxTpAdd, "Add"},
    {16, K::MenuCommand, kMainMenu, kTpEdit, "Edit"},
    {16, K::ContextCommand, kTpContextMenu, kCtxTpEdit, "Edit"},
    {17, K::MenuCommand, kMainMenu, kTpDelete, "Delete"},
    {17, K::ContextCommand, kTpContextMenu, kCtxTpDelete, "Delete"},
    {18, K::MenuCommand, kMainMenu, kChannelAdd, "Add"},
    {18, K::ContextCommand, kChannelContextMenu, kCtxChannelAdd, "Add"},
    {19, K::MenuCommand, kMainMenu, kChannelEdit, "Edit"},
    {19, K::ContextCommand, kChannelContextMenu, kCtxChannelEdit, "Edit"},
    {20, K::MenuCommand, kMainMenu, kChannelDelete, "Delete"},
    {20, K::ContextCommand, kChannelContextMenu, kCtxChannelDelete, "Delete"},
    // Each item takes the slot of the text it shows, in both menus.
    {21, K::MenuCommand, kMainMenu, kChannelMoveTo, "Move to X"},
    {21, K::ContextCommand, kChannelContextMenu, kCtxChannelMoveTo, "Move to X"},
    {22, K::MenuCommand, kMainMenu, kChannelGoTo, "Go to X"},
    {22, K::ContextCommand, kChannelContextMenu, kCtxChannelGoTo, "Go to X"},
    {23, K::MenuCommand, kMainMenu, kChannelFind, "Search Channel Name"},
    {23, K::ContextCommand, kChannelContextMenu, kCtxChannelFind, "Search Channel Name"},
    {24, K::MenuCommand, kMainMenu, kViewToolbar, "&Toolbar"},
    {25, K::MenuCommand, kMainMenu, kViewStatusBar, "&Status Bar"},
    {26, K::MenuCommand, kMainMenu, kSerialConnection, "&Serial Connection"},
    {27, K::MenuCommand, kMainMenu, kInternetConnection, "Internet Connection"},
    {28, K::ColumnHeader, kSatList, 0, "Satellite"},
    {29, K::ColumnHeader, kSatList, 1, "TP Count"},
    {30, K::ColumnHeader, kTpList, 0, "Freq"},
    {31, K::ColumnHeader, kTpList, 1, "Polar"},
    {32, K::ColumnHeader, kTpList, 2, "Symbol"},
    {33, K::ColumnHeader, kTpList, 3, "FEC"},
    {34, K::SelectorItem, kListSelector, 0, "TV Channel List"},
    {35, K::SelectorItem, kListSelector, 1, "Radio Channel List"},
    {36, K::ColumnHeader, kChannelList, 0, "No."},
    {37, K::ColumnHeader, kChannelList, 1, "Name"},
    {38, K::ColumnHeader, kChannelList, 2, "CAS"},
    {39, K::ColumnHeader, kChannelList, 3, "VID"},
    {40, K::ColumnHeader, kChannelList, 4, "AID"},
    {41, K::ColumnHeader, kChannelList, 5, "PCR"},
    {42, K::ColumnHeader, kChannelList, 6, "Satellite Name"},
    {43, K::ColumnHeader, kChannelList, 7, "TP"},
    {44, K::SelectorItem, kFavSelector, 0, "FAV 1 Channel List"},
    {45, K::SelectorItem, kFavSelector, 1, "FAV 2 Channel List"},
    {46, K::SelectorItem, kFavSelector, 2, "FAV 3 Channel List"},
    {47, K::SelectorItem, kFavSelector, 3, "FAV 4 Channel List"},
    {48, K::SelectorItem, kFavSelector, 4, "FAV 5 Channel List"},
    {49, K::SelectorItem, kFavSelector, 5, "FAV 6 Channel List"},
    {50, K::SelectorItem, kFavSelector, 6, "FAV 7 Channel List"},
    {51, K::ColumnHeader, kFavList, 0, "No."},
    {52, K::ColumnHeader, kFavList, 1, "Fav Channel Name"},
    {53, K::ContextCommand, kChannelContextMenu, kCtxChannelCut, "Cut             ( Ctrl + X )"},
    {53, K::ContextCommand, kFavContextMenu, kCtxFavCut, "Cut           ( Ctrl + X )"},
    {54, K::ContextCommand, kChannelContextMenu, kCtxChannelCopy, "Copy           (Ctrl + C )"},
    {54, K::ContextCommand, kFavContextMenu, kCtxFavCopy, "Copy         (Ctrl + C )"},
    {55, K::ContextCommand, kChannelContextMenu, kCtxChannelPaste, "Paste          (Ctrl + V)"},
    {55, K::ContextCommand, kFavContextMenu, kCtxFavPaste, "Paste         (Ctrl + V)"},
    {56, K::ContextSubmenu, kChannelContextMenu, kCtxAddToFav1, "Add to Fav List"},
    {57, K::ContextSubmenu, kFavContextMenu, kCtxShowFav1, "View Other Fav List"},
    {58, K::DialogControl, kChannelDialog, 1030, "Channel Name :"},
    {59, K::DialogControl, kChannelDialog, 1031, "Video PID :"},
    {60, K::DialogControl, kChannelDialog, 1032, "Audio PID :"},
    {61, K::DialogControl, kChannelDialog, 1033, "PCR PID :"},
    {62, K::DialogControl, kChannelDialog, 1034, "Audio Output:"},
    {63, K::DialogControl, kChannelDialog, 1035, "Parent Lock"},
    {64, K::DialogControl, kChannelDialog, 1007, "Lock"},
    {65, K::DialogControl, kChannelDialog, 1008, "UnLock"},
    {66, K::DialogControl, kChannelDialog, 1, "OK"},
    {67, K::DialogControl, kChannelDialog, 2, "Cancel"},
    {68, K::DialogControl, kSerialDialog, 1036, "Serial Port"},
    {69, K::DialogControl, kSerialDialog, 1037, "Status"},
    {70, K::DialogControl, kSerialDialog, 1026, "Data Transfer"},
    {71, K::DialogControl, kSerialDialog, 1018, "Connect"},
    {72, K::DialogControl, kSerialDialog, 1025, "PC -> Tarvio"},
    {73, K::DialogControl, kSerialDialog, 1017, "Tarvio -> PC"},
    {74, K::DialogControl, kSerialDialog, 2, "Cancel"},
    {75, K::DialogControl, kFindDialog, 3, "Next"},
    {76, K::DialogControl, kFindDialog, 4, "Prev"},
    {77, K::DialogControl, kFindDialog, 2, "Exit"},
    {78, K::DialogCaption, kFindDialog, kCaptionOnly, "Find Channel Name"},
    {79, K::DialogControl, kGoToDialog, 1038, "Go to.."},
    {80, K::DialogControl, kGoToDialog, 1019, "Go"},
    {81, K::DialogControl, kGoToDialog, 1016, "Exit"},
    {82, K::DialogCaption, kGoToDialog, kCaptionOnly, "Go to Line"},
    {83, K::DialogControl, kInternetDialog, 1039, "URL:"},
    {84, K::DialogControl, kInternetDialog, 3, "Connect"},
    {85, K::DialogControl, kInternetDialog, 2, "Exit"},
    {86, K::DialogCaption, kInternetDialog, kCaptionOnly, "Internet Channel Data Loader"},
    {87, K::DialogControl, kMoveDialog, 1040, "Move to.."},
    {88, K::DialogControl, kMoveDialog, 1, "Move"},
    {89, K::DialogControl, kMoveDialog, 2, "Exit"},
    {90, K::DialogCaption, kMoveDialog, kCaptionOnly, "Channel Move"},
    {91, K::DialogCaption, kSatelliteDialog, kCaptionAdd, "Add New Satellite"},
    {92, K::DialogControl, kSatelliteDialog, 1041, "Satellite Name"},
    {93, K::DialogControl, kSatelliteDialog, 1042, "LNB Type"},
    {94, K::DialogControl, kSatelliteDialog, 1043, "LNB Freq"},
    {95, K::DialogControl, kSatelliteDialog, 1044, "DiSEqC"},
    {96, K::DialogControl, kSatelliteDialog, 1045, "22Khz Tone"},
    {97, K::DialogControl, kSatelliteDialog, 1046, "0/12 Switch"},
    {98, K::DialogControl, kSatelliteDialog, 1047, "LNB Power"},
    {99, K::DialogControl, kSatelliteDialog, 1048, "Search Mode"},
    {100, K::DialogControl, kSatelliteDialog, 1, "OK"},
    {101, K::DialogControl, kSatelliteDialog, 2, "Cancel"},
    {102, K::DialogCaption, kSatelliteDialog, kCaptionEdit, "Satellite Edit"},
    {103, K::CaptionPrefix, kTransponderDialog, kCaptionEdit, "TP Edit"},
    {104, K::CaptionPrefix, kTransponderDialog, kCaptionAdd, "TP New"},
    {105, K::DialogControl, kTransponderDialog, 1049, "Frequency"},
    {106, K::DialogControl, kTransponderDialog, 1050, "SymbolRate"},
    {107, K::DialogControl, kTransponderDialog, 1051, "Polar"},
    {108, K::DialogControl, kTransponderDialog, 1052, "FEC"},
    {109, K::DialogControl, kTransponderDialog, 1, "OK"},
    {110, K::DialogControl, kTransponderDialog, 2, "Cancel"},
    {111, K::MenuBarItem, kMainMenu, kLanguageMenu, "Language"},
    {112, K::MenuCommand, kMainMenu, kLanguageOpen, "Open File"},
    // Ours, after the original's slots.
    {113, K::LanguageName, kMessages, 0, "English"},
    {114, K::MenuBarItem, kMainMenu, kEditMenu, "&Edit"},
    {115, K::MenuCommand, kMainMenu, kEditUndo, "Undo"},
    {116, K::MenuCommand, kMainMenu, kEditRedo, "Redo"},
    {117, K::Submenu, kMainMenu, kSortMenu, "Sort"},
    {118, K::MenuCommand, kMainMenu, kChannelSortByName, "By Name"},
    {119, K::MenuCommand, kMainMenu, kChannelSortBySatellite, "By Satellite and Frequency"},
    {120, K::MenuCommand, kMainMenu, kChannelSortByServiceId, "By Service ID"},
    {121, K::MenuCommand, kMainMenu, kChannelSortFreeFirst, "Free-to-Air First"},
    {122, K::Submenu, kMainMenu, kTidyMenu, "Tidy"},
    {123, K::MenuCommand, kMainMenu, kChannelSelectDuplicates, "Select Duplicates"},
    {124, K::MenuCommand, kMainMenu, kChannelDeleteDuplicates, "Delete Duplicates"},
    {125, K::MenuCommand, kMainMenu, kChannelSelectUnnamed, "Select Unnamed"},
    {126, K::MenuCommand, kMainMenu, kChannelDeleteUnnamed, "Delete Unnamed"},
    {127, K::MenuCommand, kMainMenu, kChannelSelectScrambled, "Select Scrambled"},
    {128, K::MenuCommand, kMainMenu, kChannelDeleteScrambled, "Delete Scrambled"},
    {129, K::MenuCommand, kMainMenu, kChannelOrderLike, "Order Like..."},
    {130, K::MenuCommand, kMainMenu, kAppAbout, "&About KORVEL 2.0..."},
    {131, K::DialogChoice, kSatelliteDialog, 1017, "STANDARD", 0},
    {132, K::DialogChoice, kSatelliteDialog, 1017, "UNIVERSAL", 1},
    {133, K::DialogChoice, kSatelliteDialog, 1012, "AUTO", 0},
    {134, K::DialogChoice, kSatelliteDialog, 1012, "OFF", 1},
    {134, K::DialogChoice, kSatelliteDialog, 1013, "OFF", 0},
    {134, K::DialogChoice, kSatelliteDialog, 1014, "OFF", 0},
    {134, K::DialogChoice, kSatelliteDialog, 1015, "OFF", 0},
    {135, K::DialogChoice, kSatelliteDialog, 1013, "ON", 1},
    {135, K::DialogChoice, kSatelliteDialog, 1014, "ON", 1},
    {135, K::DialogChoice, kSatelliteDialog, 1015, "ON", 1},
    {136, K::DialogChoice, kSatelliteDialog, 1012, "MINI A", 2},
    {137, K::DialogChoice, kSatelliteDialog, 1012, "MINI B", 3},
    {138, K::DialogChoice, kSatelliteDialog, 1012, "LNB1", 4},
    {139, K::DialogChoice, kSatelliteDialog, 1012, "LNB2", 5},
    {140, K::DialogChoice, kSatelliteDialog, 1012, "LNB3", 6},
    {141, K::DialogChoice, kSatelliteDialog, 1012, "LNB4", 7},
    {142, K::DialogChoice, kSatelliteDialog, 1016, "NORMAL", 0},
    {142, K::DialogChoice, kChannelDialog, 1029, "NORMAL", 0},
    {143, K::DialogChoice, kSatelliteDialog, 1016, "NIT", 1},
    {144, K::DialogChoice, kChannelDialog, 1029, "AC3", 1},
    {145, K::DialogChoice, kTransponderDialog, 1015, "Vertical", 0},
    {146, K::DialogChoice, kTransponderDialog, 1015, "Horizontal", 1},
    {147, K::DialogChoice, kTransponderDialog, 1016, "1/2", 0},
    {148, K::DialogChoice, kTransponderDialog, 1016, "2/3", 1},
    {149, K::DialogChoice, kTransponderDialog, 1016, "3/4", 2},
    {150, K::DialogChoice, kTransponderDialog, 1016, "5/6", 3},
    {151, K::DialogChoice, kTransponderDialog, 1016, "6/7", 4},
    {152, K::DialogChoice, kTransponderDialog, 1016, "7/8", 5},
    {153, K::DialogChoice, kTransponderDialog, 1016, "Auto", 6},
    {154, K::Message, kMessages, kMsgLanguageNotRemembered, "The language will not be remembered: %1"},
    {155, K::Message, kMessages, kMsgLanguageNotLoaded, "The language file was not loaded: %1"},
    {156, K::Message, kMessages, kMsgLanguageTooLarge, "Language file is too large (over %1 bytes): %2"},
    {157, K::Message, kMessages, kMsgDeleteDuplicateOne, "Delete 1 duplicate channel?"},
    {158, K::Message, kMessages, kMsgDeleteDuplicateMany, "Delete %1 duplicate channels?"},
    {159, K::Message, kMessages, kMsgDeleteUnnamedOne, "Delete 1 unnamed channel?"},
    {160, K::Message, kMessages, kMsgDeleteUnnamedMany, "Delete %1 unnamed channels?"},
    {161, K::Message, kMessages, kMsgDeleteScrambledOne, "Delete 1 scrambled channel?"},
    {162, K::Message, kMessages, kMsgDeleteScrambledMany, "Delete %1 scrambled channels?"},
    {163, K::Message, kMessages, kMsgNoDuplicate, "No duplicate channels."},
    {164, K::Message, kMessages, kMsgNoUnnamed, "No unnamed channels."},
    {165, K::Message, kMessages, kMsgNoScrambled, "No scrambled channels."},
    {166, K::Message, kMessages, kMsgFavMoveOne, "1 favourite entry moves to the channel that stays."},
    {167, K::Message, kMessages, kMsgFavMoveMany, "%1 favourite entries move to the channels that stay."},
    {168, K::MenuCommand, kMainMenu, kSatImportTransponders, "Import Transponders..."},
    {169, K::MenuCommand, kMainMenu, kFileImportCsv, "&Import CSV..."},
    {170, K::MenuCommand, kMainMenu, kFileExportCsv, "&Export CSV..."},
    {171, K::MenuCommand, kMainMenu, kFilePrint, "&Print...\tCtrl+P"},
    {172, K::MenuCommand, kMainMenu, kFilePrintPreview, "Print Pre&view..."},
    Import(173, ImportText::Caption),
    Import(174, ImportText::ScanTables),
    Import(175, ImportText::NoScanTables),
    Import(176, ImportText::Filter),
    Import(177, ImportText::FilterHint),
    Import(178, ImportText::Browse),
    Import(179, ImportText::BrowseCaption),
    Import(180, ImportText::BrowseFilter),
    Import(181, ImportText::ChosenFile),
    Import(182, ImportText::Satellites),
    Import(183, ImportText::Target),
    Import(184, ImportText::NewSatellite),
    Import(185, ImportText::MergeInto),
    Import(186, ImportText::MergeNoSelection),
    Import(187, ImportText::IncludeDvbS2),
    Import(188, ImportText::Preview),
    Import(189, ImportText::NoSource),
    Import(190, ImportText::Ok),
    Import(191, ImportText::Cancel),
    Import(192, ImportText::Summary),
    Import(193, ImportText::Duplicates),
    Import(194, ImportText::LimitPerSatellite),
    Import(195, ImportText::LimitAll),
    Import(196, ImportText::LimitSatellites),
    {197, K::ExchangeText, kMessages, Exchange(ExchangeText::ImportCaption), "Import CSV"},
    {198, K::ExchangeText, kMessages, Exchange(ExchangeText::ExportCaption), "Export CSV"},
    {199, K::ExchangeText, kMessages, Exchange(ExchangeText::CsvFilter), "CSV Files (*.csv *.txt);;All Files (*)"},
    {200, K::ExchangeText, kMessages, Exchange(ExchangeText::MissingTitle), "Import CSV"},
    {201, K::ExchangeText, kMessages, Exchange(ExchangeText::MissingText),
     "The file does not list %1 TV and %2 radio channels."},
    {202, K::ExchangeText, kMessages, Exchange(ExchangeText::MissingKept),
     "They stay after the listed ones unless they are deleted."},
    {203, K::ExchangeText, kMessages, Exchange(ExchangeText::DeleteMissing),
     "&Delete the channels the file does not list"},
    {204, K::ExchangeText, kMessages, Exchange(ExchangeText::ExportFailed), "The list could not be exported: %1"},
    {205, K::ExchangeText, kMessages, Exchange(ExchangeText::PrintFailed), "The list could not be printed."},
    {206, K::ExchangeText, kMessages, Exchange(ExchangeText::PrintTv), "TV Channel List"},
    {207, K::ExchangeText, kMessages, Exchange(ExchangeText::PrintRadio), "Radio Channel List"},
    {208, K::ExchangeText, kMessages, Exchange(ExchangeText::PrintFav), "FAV %1 Channel List"},
    {209, K::ExchangeText, kMessages, Exchange(ExchangeText::PrintNumber), "No."},
    {210, K::ExchangeText, kMessages, Exchange(ExchangeText::PrintName), "Name"},
    {211, K::ExchangeText, kMessages, Exchange(ExchangeText::PrintSatellite), "Satellite"},
    {212, K::ExchangeText, kMessages, Exchange(ExchangeText::PrintTransponder), "Transponder"},
    {213, K::ExchangeText, kMessages, Exchange(ExchangeText::PrintScrambled), "Scrambled"},
    {214, K::ExchangeText, kMessages, Exchange(ExchangeText::PrintYes), "yes"},
    {215, K::ExchangeText, kMessages, Exchange(ExchangeText::PrintPage), "Page %1 of %2"},
    Step(216, StepText::AddSatellite, "Add satellite"),
    Step(217, StepText::EditSatellite, "Edit satellite"),
    Step(218, StepText::DeleteSatellite, "Delete satellite"),
    Step(219, StepText::ImportTransponders, "Import transponders"),
    Step(220, StepText::AddTransponder, "Add transponder"),
    Step(221, StepText::EditTransponder, "Edit transponder"),
    Step(222, StepText::DeleteTransponder, "Delete transponder"),
    Step(223, StepText::DeleteTransponders, "Delete %1 transponders"),
    Step(224, StepText::AddChannel, "Add channel"),
    Step(225, StepText::EditChannel, "Edit channel"),
    Step(226, StepText::DeleteChannel, "Delete channel"),
    Step(227, StepText::DeleteChannels, "Delete %1 channels"),
    Step(228, StepText::AddToFavourites, "Add to favourite list"),
    Step(229, StepText::DeleteFromFavourites, "Delete from favourite list"),
    Step(230, StepText::MoveChannels, "Move channels"),
    Step(231, StepText::CutChannels, "Cut channels"),
    Step(232, StepText::CutFavourites, "Cut favourites"),
    Step(233, StepText::PasteChannels, "Paste channels"),
    Step(234, StepText::PasteFavourites, "Paste favourites"),
    Step(235, StepText::SortByName, "Sort channels by name"),
    Step(236, StepText::SortBySatellite, "Sort channels by satellite and frequency"),
    Step(237, StepText::SortByServiceId, "Sort channels by service id"),
    Step(238, StepText::SortFreeFirst, "Sort channels free-to-air first"),
    Step(239, StepText::DeleteDuplicate, "Delete 1 duplicate channel"),
    Step(240, StepText::DeleteDuplicates, "Delete %1 duplicate channels"),
    Step(241, StepText::DeleteUnnamed, "Delete 1 unnamed channel"),
    Step(242, StepText::DeleteUnnamedMany, "Delete %1 unnamed channels"),
    Step(243, StepText::DeleteScrambled, "Delete 1 scrambled channel"),
    Step(244, StepText::DeleteScrambledMany, "Delete %1 scrambled channels"),
    Step(245, StepText::OrderLike, "Order channels like %1"),
    Step(246, StepText::DragSatellites, "Drag satellites"),
    Step(247, StepText::DragTransponders, "Drag transponders"),
    Step(248, StepText::DragChannels, "Drag channels"),
    Step(249, StepText::DragFavourites, "Drag favourites"),
    Step(250, StepText::ImportChannelList, "Import channel list"),
    Step(251, StepText::ReceiveList, "Receive list from Tarvio"),
    Step(252, StepText::LoadFromUrl, "Load list from URL"),
    Notice(253, NoticeText::OrderMatched, "Matched %1 of %2 channels."),
    Notice(254, NoticeText::OrderMatchedRest, "Matched %1 of %2 channels; the other %3 keep their order after them."),
    Notice(255, NoticeText::DownloadShort, "The downloaded list holds %1 of %2 bytes; the rest is read as empty."),
    Notice(256, NoticeText::DownloadNotDeleted, "The list was loaded, but %1 in %2 could not be deleted: %3"),
    Notice(257, NoticeText::DownloadCutOff, "The download was cut off: %1"),
    Notice(258, NoticeText::CutOffHeaders, "the server's answer did not get past its headers within %1 seconds."),
    Notice(259, NoticeText::CutOffFile, "the file holds more than 16 MiB, far more than a channel list holds."),
    Notice(260, NoticeText::CutOffArrived, "more than 16 MiB arrived, far more than a channel list holds."),
    Notice(261, NoticeText::CutOffAnnounced,
           "the server announced more than 16 MiB, far more than a channel list holds."),
    Notice(262, NoticeText::Retrying, "Retrying"),
    Notice(263, NoticeText::RetryingAfter, "%1 \u2014 retrying"),
    Csv(264, CsvImportText::Malformed),
    Csv(265, CsvImportText::TooFewFields),
    Csv(266, CsvImportText::NoColumn),
    Csv(267, CsvImportText::UnknownList),
    Csv(268, CsvImportText::NotANumber),
    Csv(269, CsvImportText::NoSuchChannel),
    Csv(270, CsvImportText::Twice),
    Csv(271, CsvImportText::OtherTuning),
    Csv(272, CsvImportText::OtherList),
    Csv(273, CsvImportText::NameTooLong),
    Csv(274, CsvImportText::NameCharacters),
    Csv(275, CsvImportText::NotYesNo),
    Csv(276, CsvImportText::BadFavourites),
    Csv(277, CsvImportText::FavouriteFull),
    Csv(278, CsvImportText::NoTuning),
    Csv(279, CsvImportText::Summary),
    Csv(280, CsvImportText::SummaryKept),
    Csv(281, CsvImportText::SummaryDeleted),
    Csv(282, CsvImportText::DeleteOne),
    Csv(283, CsvImportText::DeleteMany),
    Csv(284, CsvImportText::TooLarge),
    FileError(285, FileErrorText::Create),
    FileError(286, FileErrorText::Replace),
    FileError(287, FileErrorText::Write),
    FileError(288, FileErrorText::Save),
    FileError(289, FileErrorText::Open),
    FileError(290, FileErrorText::Read),
    FileError(291, FileErrorText::SetPermissions),
    FileError(292, FileErrorText::KeepBackup),
    FileError(293, FileErrorText::Directory),
    FileError(294, FileErrorText::NotRegular),
    FileError(295, FileErrorText::PermissionDenied),
    FileError(296, FileErrorText::SizeLimit),
    FileError(297, FileErrorText::NoTemporaryName),
    FileError(298, FileErrorText::OtherOwner),
    FileError(299, FileErrorText::Larger),
    {300, K::Submenu, kMainMenu, kCharsetMenu, "&Character Set"},
    {301, K::Message, kMessages, kMsgNameUnstorable, "%1 cannot be stored in %2"},
    Csv(302, CsvImportText::NameUnstorable),
    FileError(303, FileErrorText::FollowLink),
    FileError(304, FileErrorText::LinkChanged),
    FileError(305, FileErrorText::NotChannelDatabase),
    PortError(306, protocol::PortErrorText::NoPortSelected),
    PortError(307, protocol::PortErrorText::NoSuchDevice),
    PortError(308, protocol::PortErrorText::AccessDenied),
    PortError(309, protocol::PortErrorText::InUse),
    PortError(310, protocol::PortErrorText::NotSerialDevice),
};

}  // namespace

// The span views the constant table itself, so it stays valid for the whole run and nothing is
// copied. Rows come in slot order, and a slot may have several: slot 12 has one row for the main
// menu and one for the satellite context menu. Counting rows therefore does not count slots.
std::span<const LangSlotEntry> LanguageSlotEntries() { return kEntries; }

// One more than the slot of the last row: 310 now, which gives 311. Only the last row is read, so
// the rows must stay in ascending slot order; a higher slot placed earlier in the table would not
// be counted.
const int kLanguageUsedSlots = std::end(kEntries)[-1].slot + 1;
// Slots run from 0 to 319, so the last row may reach 319 at most and 311 to 319 are still free.
// The check looks at the last row alone and relies on the same ascending order. Past the limit,
// kLanguageSlotCount has to grow.
static_assert(std::end(kEntries)[-1].slot < kLanguageSlotCount, "the table holds kLanguageSlotCount slots");

// Searches the table from the start and returns the first row that fits, or nullptr. The pointer
// leads into the constant table, so callers may keep it and must not free it. Choices are not told
// apart here: all entries of a combo box share kind, group and id, so a search for one gives its
// first row. ChoiceTexts handles those.
const LangSlotEntry* FindLanguageSlot(LangTarget kind, int group, int id) {
    for (const LangSlotEntry& e : kEntries) {
        // All three parts are needed. Id 1 is a button in several dialogs, so the group must fit.
        // Id 0 in kMessages is the language's name under one kind and the first CSV text under
        // another, so the kind must fit too.
        if (e.kind == kind && e.group == group && e.id == id) return &e;
    }
    // No row names this target. TargetText and FieldText turn this into an empty string.
    return nullptr;
}

// The text to show for one row: the loaded one when the file filled the slot, else the row's
// English. A loaded text comes with the blank that ends every filled slot, while the English has
// none, so compare the two with care. Fields such as %1 are neither checked nor filled here.
std::string EntryText(const LanguageTable& table, const LangSlotEntry& entry) {
    // The lookup goes by slot, so rows that share a slot share the loaded text. Slot 53 has two
    // English texts with different spacing, one for each context menu, and a single line of the
    // file replaces both.
    const std::string* text = table.text(entry.slot);
    // The result is a copy, so it stays good when the table is later refilled or destroyed.
    return text ? *text : std::string(entry.english);
}

// Joins the search and the fallback for callers that know a target but not its slot. With an empty
// table it gives the English; a target without a row gives an empty string, so a mistyped id shows
// up as a missing text and not as a crash.
std::string TargetText(const LanguageTable& table, LangTarget kind, int group, int id) {
    const LangSlotEntry* entry = FindLanguageSlot(kind, group, id);
    return entry ? EntryText(table, *entry) : std::string();
}

// Collects the rows of one kind and group and returns their texts in ascending id order, which can
// differ from table order. For the controls of kChannelDialog the table starts with id 1030, but
// the result starts with ids 1 and 2, "OK" and "Cancel". Without a matching row the result is
// empty.
std::vector<std::string> GroupTexts(const LanguageTable& table, LangTarget kind, int group) {
    // Pointers to the rows are sorted rather than the texts, because the id needed for the order
    // is lost once only the text is left.
    std::vector<const LangSlotEntry*> entries;
    for (const LangSlotEntry& e : kEntries) {
        if (e.kind == kind && e.group == group) entries.push_back(&e);
    }
    // For column headers and selector items the ids count from 0, so after sorting the position in
    // the result is the column or item number. Rows with equal ids, such as the choices of one
    // combo box, would come out in no fixed order, as std::sort is not stable.
    std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
    std::vector<std::string> texts;
    for (const LangSlotEntry* e : entries) texts.push_back(EntryText(table, *e));
    return texts;
}

// The texts of one combo box in the order of its items. Here the id names the combo box and the
// item gives the position, so GroupTexts cannot do this job. For combo 1012 of kSatelliteDialog
// the result is AUTO, OFF, MINI A, MINI B and LNB1 to LNB4, from slots 133, 134 and 136 to 141.
std::vector<std::string> ChoiceTexts(const LanguageTable& table, int dialog, int combo) {
    std::vector<const LangSlotEntry*> entries;
    for (const LangSlotEntry& e : kEntries) {
        // The dialog has to be compared as well as the combo: 1016 is NORMAL and NIT in
        // kSatelliteDialog, but the seven FEC choices in kTransponderDialog.
        if (e.kind == K::DialogChoice && e.group == dialog && e.id == combo) entries.push_back(&e);
    }
    // Slots do not give the position: slot 134, "OFF", is item 1 in combo 1012 but item 0 in 1013,
    // 1014 and 1015. The items of each combo in the table count from 0 without gaps, so an index
    // into the result equals the item. A new choice must keep that up.
    std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) { return a->item < b->item; });
    std::vector<std::string> texts;
    for (const LangSlotEntry* e : entries) texts.push_back(EntryText(table, *e));
    return texts;
}

namespace {

// The slot's text without the blank loading appends (which ends no message), or
// the English when no line filled the slot or the text's fields are not the English's.
std::string FieldText(const LanguageTable& table, LangTarget kind, int id,
                      bool (*sameFields)(std::string_view, std::string_view)) {
    // Every kind read through this function has its rows in kMessages, so the group is not a
    // parameter. A kind placed in another group would always come back empty.
    const LangSlotEntry* found = FindLanguageSlot(kind, kMessages, id);
    // An id without a row gives an empty text, not an error. FieldTexts can thus leave an empty
    // element when an enum value was added without its row.
    if (!found) return {};
    const LangSlotEntry& entry = *found;
    const std::string* filled = table.text(entry.slot);
    // The English needs no trimming and no field check, since it is the text the fields are
    // measured against.
    if (!filled) return entry.english;
    std::string text = *filled;
    // One blank goes, the one loading added; further blanks belong to the line in the file and
    // stay. It must go before the check and before any argument is filled in, so that a blank at
    // the end of an argument is not taken for it.
    if (!text.empty() && text.back() == ' ') text.pop_back();
    // The arguments are chosen to suit the English, so a translation with other fields could lose
    // a value or show it in the wrong place. The whole text is then replaced by the English; the
    // other texts of the file are still used.
    return sameFields(text, entry.english) ? text : std::string(entry.english);
}

// For MessageText: it passes every loaded text, so a message is shown as the file words it even
// when a field is missing. It exists because FieldText calls its check without testing for a null
// pointer.
bool AnyFields(std::string_view, std::string_view) { return true; }

// The texts of one kind, in id order, as FieldText gives them.
template <typename Formats>
Formats FieldTexts(const LanguageTable& table, LangTarget kind, bool (*sameFields)(std::string_view, std::string_view)) {
    // The type has a fixed number of elements, and that number alone decides how many ids are
    // asked for. It must match the enum the rows were built from.
    Formats texts;
    // Index and id are the same number, which lets a caller pick a text by its enum value. Each
    // text is checked by itself, so one faulty line in a language file turns one element to
    // English and leaves its neighbours alone.
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = FieldText(table, kind, static_cast<int>(i), sameFields);
    return texts;
}

// The conversions in order ('d', 's'), or nullopt when a % starts anything else.
std::optional<std::string> PrintfFields(std::string_view text) {
    // Collects just the letters, in order: "%d of %s" gives "ds", and a text without any % gives
    // an empty string, which is a valid result and not the same as nullopt.
    std::string fields;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        // The end of the text is tested first, so the character after a final % is never read.
        // Widths and escapes are refused along with unknown letters: "%5d" and "%%" both give
        // nullopt.
        if (i + 1 == text.size() || (text[i + 1] != 'd' && text[i + 1] != 's')) return std::nullopt;
        // The index moves on to the letter, and the loop then steps past it, so each conversion is
        // taken once.
        fields.push_back(text[++i]);
    }
    return fields;
}

}  // namespace

// True when both texts have the same conversions in the same order. Printf takes its arguments by
// position and type, so a changed order is as bad as a missing field: "%s (%d)" gives "sd" and
// does not match "%d %s", which gives "ds". The words around the fields may differ freely.
bool PrintfFieldsMatch(std::string_view text, std::string_view english) {
    const std::optional<std::string> fields = PrintfFields(text);
    // The first test matters because two empty optionals compare equal: without it, two texts that
    // both hold an unknown conversion would match.
    return fields && fields == PrintfFields(english);
}

// The id passes to int without a cast, unlike the ids of the functions below. A loaded message is
// not checked against the English, so its fields are whatever the file has. The blank at its end
// is already gone when the arguments go in.
std::string MessageText(const LanguageTable& table, MessageId id, std::initializer_list<std::string> args) {
    return FillFields(FieldText(table, K::Message, id, AnyFields), args);
}

// Unlike MessageText, this demands the numbered fields of the English. If a file's line for
// "Delete %1 channels" does not match on fields, the English is filled in instead, so the count
// still appears.
std::string StepTextIn(const LanguageTable& table, StepText id, std::initializer_list<std::string> args) {
    return FillFields(FieldText(table, K::StepName, static_cast<int>(id), NumberedFieldsMatch), args);
}

// Same path and same check as StepTextIn, under the kind Notice. The arguments must be given in
// the order the English numbers them: OrderMatchedRest takes the matched count, the total and then
// the rest.
std::string NoticeTextIn(const LanguageTable& table, NoticeText id, std::initializer_list<std::string> args) {
    return FillFields(FieldText(table, K::Notice, static_cast<int>(id), NumberedFieldsMatch), args);
}

// Returns the whole set at once with the fields still unfilled, so code that reports many import
// messages needs neither the table nor a search for each. The set is a copy: loading another
// language later does not change it, and it has to be fetched again.
CsvImportTextFormats CsvImportTextsIn(const LanguageTable& table) {
    return FieldTexts<CsvImportTextFormats>(table, K::CsvImportText, NumberedFieldsMatch);
}

// The same kind of set for file errors, indexed by FileErrorText. With an empty table it equals
// the English list, so callers need no special case when no language is loaded.
FileErrorFormats FileErrorTextsIn(const LanguageTable& table) {
    return FieldTexts<FileErrorFormats>(table, K::FileError, NumberedFieldsMatch);
}

// The set for serial port errors, indexed by protocol::PortErrorText. Its type belongs to the
// protocol code, which can thus be handed the texts without knowing about language tables.
protocol::PortErrorFormats PortErrorTextsIn(const LanguageTable& table) {
    return FieldTexts<protocol::PortErrorFormats>(table, K::PortError, NumberedFieldsMatch);
}

// Returns the text with its fields in place, such as "Page %1 of %2"; filling them is up to the
// caller. Texts without fields, such as "yes", are ready for use.
std::string ExchangeTextIn(const LanguageTable& table, ExchangeText id) {
    return FieldText(table, K::ExchangeText, static_cast<int>(id), NumberedFieldsMatch);
}

// These texts are checked for %d and %s, where the other sets are checked for %1 and %2. A
// translator's "%1" in one of them counts as an unknown conversion, and the English is used.
ImportTextFormats ImportTextsIn(const LanguageTable& table) {
    return FieldTexts<ImportTextFormats>(table, K::ImportText, PrintfFieldsMatch);
}

// The name a language file gives itself in slot 113. The row's English is deliberately not the
// fallback here: an empty result tells the caller that the file names no language, where "English"
// would be wrong for a file in another one.
std::string LanguageOwnName(const LanguageTable& table) {
    // The result of the search is used without a test, so the LanguageName row with id 0 in
    // kMessages must stay in kEntries.
    const std::string* text = table.text(FindLanguageSlot(K::LanguageName, kMessages, 0)->slot);
    if (!text) return {};
    // Works on a copy, as the table is const. All blanks at the end go, not just the one loading
    // added, so a line with nothing but blanks also gives an empty name.
    std::string name = *text;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// The prefix comes from slot 103 when editing and from slot 104 when adding, so with no language
// loaded a new transponder on a satellite called S1 gives "TP New - S1". The satellite's name is
// put in as it is.
std::string TransponderCaption(const LanguageTable& table, bool edit, const std::string& satelliteName) {
    return TargetText(table, LangTarget::CaptionPrefix, kTransponderDialog, edit ? kCaptionEdit : kCaptionAdd) +
           " - " + satelliteName;
}

// Gives the English in the form a language file could hold: ended at the first control character
// and cut to the slot's limit. Where rows share a slot, the first one in the table speaks for it,
// so slot 53 gives the wording of the channel menu.
std::string EnglishTemplateText(int slot) {
    const auto* entry = std::find_if(std::begin(kEntries), std::end(kEntries),
                                     [slot](const LangSlotEntry& e) { return e.slot == slot; });
    // No row has this slot, for instance 311 or a negative number.
    if (entry == std::end(kEntries)) return {};
    // The limit counts characters, not bytes, so the text is cut as code points. The dash in slot
    // 263 is one character but three bytes in UTF-8, and a cut by bytes could split it.
    std::u32string text = DecodeUserText(entry->english);
    // A tab is U+0009 and so counts as an end: "&New\tCtrl+N" becomes "&New", without its
    // shortcut. When there is no such character, the range erased next is empty.
    const auto end = std::find_if(text.begin(), text.end(), [](char32_t c) { return c <= kLanguageLastControl; });
    text.erase(end, text.end());
    // 30 characters for slots 0 to 112, and 99 - 11 = 88 for the later ones. The cut comes after
    // the control characters, so a shortcut behind a tab does not use up the limit.
    const auto limit = static_cast<std::size_t>(LanguageTextLimit(slot));
    // The test is needed because resize also lengthens: a short text would be padded with U+0000
    // up to the limit.
    if (text.size() > limit) text.resize(limit);
    // No blank is added at the end, so this differs by that one character from what LanguageTable
    // holds once a line with the same text is loaded.
    return EncodeUtf8(text);
}

}  // namespace korvel
