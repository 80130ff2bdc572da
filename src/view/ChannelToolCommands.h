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
    QMenu* sortMenu() const { return m_SortMenu; }
    QMenu* tidyMenu() const { return m_TidyMenu; }

    void OnChannelSort(korvel::ChannelSortKey key);
    void OnChannelSelectTidy(korvel::TidyKind kind);
    void OnChannelDeleteTidy(korvel::TidyKind kind);
    void OnChannelOrderLike();

private:
    CQuendroView& m_View;
    QMenu* m_SortMenu = nullptr;
    QMenu* m_TidyMenu = nullptr;
};
