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

    void OnSatAdd();
    void OnSatEdit();
    void OnSatDelete();
    void OnTpAdd();
    void OnTpEdit();
    void OnTpDelete();
    void OnChannelAdd();
    void OnChannelEdit();
    void OnChannelDelete();
    void OnAddSelectionToFav(int table);
    void OnFavDelete();

private:
    CQuendroView& m_View;
    korvel::ChEditValues m_ChEditValues;  // the channel dialog's state between uses
};
