// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channel list tools: sort, tidy and order like another file, each one command
// on the shown list (TV or radio) through the view's execute().

#include <QObject>

class CQuendroView;
class QMenu;

namespace korvel {
enum class ChannelSortKey;
enum class TidyKind;
}  // namespace korvel

class ChannelToolCommands : public QObject {
    Q_OBJECT
public:
    // Adds the commands to the view's table and builds their two menus.
    explicit ChannelToolCommands(CQuendroView& view);

    // Channel > Sort and Channel > Tidy, owned by the view.
    QMenu* sortMenu() const { return m_sortMenu; }
    QMenu* tidyMenu() const { return m_tidyMenu; }

    void onChannelSort(korvel::ChannelSortKey key);
    void onChannelSelectTidy(korvel::TidyKind kind);
    void onChannelDeleteTidy(korvel::TidyKind kind);
    void onChannelOrderLike();

private:
    CQuendroView& m_view;
    QMenu* m_sortMenu = nullptr;
    QMenu* m_tidyMenu = nullptr;
};
