// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Adding, editing and deleting satellites, transponders and channels, and the
// favourite commands: each one step through the view's execute().

#include <QObject>

#include "core/editing/EditValues.h"

class CQuendroView;

class EditingCommands : public QObject {
    Q_OBJECT
public:
    // Adds the commands to the view's table, each menu command with its context-menu twin.
    explicit EditingCommands(CQuendroView& view);

    void onSatAdd();
    void onSatEdit();
    void onSatDelete();
    void onSatImportTransponders();
    void onTpAdd();
    void onTpEdit();
    void onTpDelete();
    void onChannelAdd();
    void onChannelEdit();
    void onChannelDelete();
    void onAddSelectionToFav(int table);
    void onFavDelete();

private:
    CQuendroView& m_view;
    korvel::ChEditValues m_chEditValues;  // the channel dialog's state between uses
};
