// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/CommandStrings.h"

#include <QHash>
#include <QStringList>

#include "core/CommandIds.h"

// Keeps the help texts of the commands, one string for a number with its lines separated by a line
// break. StatusPrompt() and ToolTipText() fetch that string and cut one line out of it, so a new
// command needs only a new entry here.
QString CommandString(int id) {
    // Built once, on the first call, and shared by later ones.
    static const QHash<int, QString> kStrings = {
        {cmd::kSerialConnection, "Data Exchageing Tool\n Serial Transfer Tool"},
        {cmd::kSatAdd, "Create a new Satellite\nNew Satellite"},
        {cmd::kSatEdit, "Edit Seleted Satellite\nEdit Satellite"},
        {cmd::kSatDelete, "Delete Selected Satellite(s)\nDel Satellite"},
        {cmd::kTpAdd, "Create a new Transponder\nNew Transponder"},
        {cmd::kTpEdit, "Edit Selected Transponder\nEdit Transponder"},
        {cmd::kTpDelete, "Delete Selected Transponder(s)\nDel Transponder"},
        {cmd::kChannelAdd, "Create a new Channel\nNew Channel"},
        {cmd::kChannelEdit, "Edit Selected Channel\nEdit Channel"},
        {cmd::kChannelDelete, "Del Selected Channel(s)\nDel Channel"},
        {cmd::kChannelMoveTo, "Channel Move to..\n Channel Move"},
        {cmd::kChannelGoTo, "Go to Channel By Number\nGo to Channel"},
        {cmd::kChannelFind, "Find Channel By Name\nFind Channel By Name\nFind Channel By Name\nFind Channel By Name"},
        {cmd::kInternetConnection, "Internet Loader\nInternet Loader"},
        {cmd::kFileNew, "Create a new document\nNew"},
        {cmd::kFileOpen, "Open an existing document\nOpen"},
        {cmd::kFileSave, "Save the active document\nSave"},
        {cmd::kFileSaveAs, "Save the active document with a new name\nSave As"},
        {cmd::kFileMru1, "Open this document"},
        {cmd::kFileMru1 + 1, "Open this document"},
        {cmd::kFileMru1 + 2, "Open this document"},
        {cmd::kFileMru1 + 3, "Open this document"},
        {cmd::kEditUndo, "Undo the last change\nUndo"},
        {cmd::kEditRedo, "Redo the change last undone\nRedo"},
        {cmd::kAppExit, "Quit the application; prompts to save documents\nExit"},
        {cmd::kAppAbout, "Display program information, version number and copyright\nAbout"},
        {cmd::kViewToolbar, "Show or hide the toolbar\nToggle ToolBar"},
        {cmd::kViewStatusBar, "Show or hide the status bar\nToggle StatusBar"},
    };
    // A number without an entry gives an empty string, which makes its prompt and tooltip empty
    // too.
    return kStrings.value(id);
}

// Sections count from 0: "Create a new document\nNew" gives "Create a new document".
QString StatusPrompt(int id) { return CommandString(id).section(QLatin1Char('\n'), 0, 0); }

// The same string gives "New" here. An entry with a single line, such as kFileMru1, has no section
// 1 and gives an empty tooltip; lines after the second are not used.
QString ToolTipText(int id) { return CommandString(id).section(QLatin1Char('\n'), 1, 1); }
