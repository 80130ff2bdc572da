// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// View > Character Set: one checkable command per set, grouped by script. A choice
// changes how names read, never the model; it is remembered for the file and as
// the default for the next new or unknown one.

#include <QObject>

class CQuendroView;
class QActionGroup;
class QMenu;

namespace korvel {
struct Charset;
}

class CharsetCommands : public QObject {
    Q_OBJECT
public:
    // Adds the commands to the view's table, builds their menu and follows the
    // document: each New or Open takes the file's remembered set.
    explicit CharsetCommands(CQuendroView& view);

    // Owned by the view.
    QMenu* menu() const { return m_menu; }
    // Keeps the document's set for its file (after it was opened or saved under its name).
    void rememberForFile() const;

private:
    void choose(const korvel::Charset& set);
    void showChecked();

    CQuendroView& m_view;
    QMenu* m_menu = nullptr;
    QActionGroup* m_group = nullptr;
};
