// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/CommandActions.h"

#include <QAction>
#include <QIcon>

#include "core/CommandIds.h"
#include "view/CommandStrings.h"

namespace {

// Creates the actions and keeps them by command number. add() takes the text from its caller,
// looks up prompt, tooltip and icon by number and sets just those that exist. The table is the
// parent of its actions, so they go with it unless remove() deletes one earlier.
QString IconName(int id) {
    static const QHash<int, QString> kIcons = {
        {cmd::kFileNew, "new"},          {cmd::kFileOpen, "open"},         {cmd::kFileSave, "save"},
        {cmd::kFileSaveAs, "saveas"},    {cmd::kSatAdd, "sat-add"},        {cmd::kSatEdit, "sat-edit"},
        {cmd::kSatDelete, "sat-delete"}, {cmd::kTpAdd, "tp-add"},          {cmd::kTpEdit, "tp-edit"},
        {cmd::kTpDelete, "tp-delete"},   {cmd::kChannelAdd, "ch-add"},     {cmd::kChannelEdit, "ch-edit"},
        {cmd::kChannelDelete, "ch-delete"}, {cmd::kChannelGoTo, "goto"},   {cmd::kChannelMoveTo, "move"},
        {cmd::kChannelFind, "find"},     {cmd::kSerialConnection, "serial"}, {cmd::kInternetConnection, "internet"},
        {cmd::kEditUndo, "undo"},        {cmd::kEditRedo, "redo"},
    };
    // A number without an icon gives an empty name and path; kFileNew gives
    // ":/korvel/icons/new.svg".
    const QString name = kIcons.value(id);
    return name.isEmpty() ? QString() : QStringLiteral(":/korvel/icons/%1.svg").arg(name);
}

}  // namespace

CommandActions::CommandActions(QObject* parent) : QObject(parent) {}

QAction* CommandActions::add(int id, const QString& text) {
    // A second insert under one number would replace the first pointer, so the number must be new.
    Q_ASSERT(!m_actions.contains(id));
    auto* action = new QAction(text, this);
    const QString status = StatusPrompt(id);
    if (!status.isEmpty()) action->setStatusTip(status);
    const QString tip = ToolTipText(id);
    if (!tip.isEmpty()) action->setToolTip(tip);
    const QString icon = IconName(id);
    if (!icon.isEmpty()) action->setIcon(QIcon(icon));
    action->setIconVisibleInMenu(false);
    // A shortcut shows in the menu bar's menus, never in a list's own menu.
    action->setShortcutVisibleInContextMenu(false);
    action->setData(id);
    m_actions.insert(id, action);
    return action;
}

// take() removes the entry before the action is deleted, so no dangling pointer stays behind. An
// unknown number yields nullptr, which delete ignores.
void CommandActions::remove(int id) { delete m_actions.take(id); }
