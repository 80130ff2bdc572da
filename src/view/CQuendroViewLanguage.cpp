// Language > Open File, and the view's part of applying a language: the commands'
// texts, the lists' submenus, column headers, selectors and the dialogs it opens.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QSignalBlocker>
#include <QTableView>

#include "core/lang/LanguageSlots.h"
#include "dialogs/ChEditDlg.h"
#include "dialogs/UserPrompt.h"
#include "view/CQuendroView.h"
#include "view/CommandActions.h"
#include "view/ViewLayout.h"

namespace {

QString Text(const korvel::LanguageTable& table, const korvel::LangSlotEntry& entry) {
    return QString::fromStdString(korvel::EntryText(table, entry));
}

QStringList GroupQTexts(const korvel::LanguageTable& table, korvel::LangTarget kind, int group) {
    QStringList texts;
    for (const std::string& text : korvel::GroupTexts(table, kind, group)) texts << QString::fromStdString(text);
    return texts;
}

// The item of menu that opens the submenu holding command.
QAction* SubmenuItem(const QMenu& menu, const QAction* command) {
    for (QAction* item : menu.actions()) {
        const QMenu* sub = item->menu<QMenu*>();
        if (sub && sub->actions().contains(command)) return item;
    }
    return nullptr;
}

void SetColumns(QTableView& list, ListModelBase& model, const QStringList& headers, const QList<int>& widths) {
    model.setHeaders(headers);
    for (int c = 0; c < widths.size(); ++c) list.setColumnWidth(c, widths[c]);
}

void SetItems(QComboBox& combo, const QStringList& items) {
    // Renaming items neither changes nor reports the choice.
    const QSignalBlocker block(combo);
    for (int i = 0; i < items.size() && i < combo.count(); ++i) combo.setItemText(i, items[i]);
}

}  // namespace

void CQuendroView::OnLanguageOpen() {
    const QString path = m_Prompt.openFileName(this, QStringLiteral("Open"), QStringLiteral("LNG File (*.LNG *.lng)"));
    if (!path.isEmpty()) emit languageFileChosen(path);
}

void CQuendroView::applyLanguage(korvel::LanguageTable table) {
    namespace lang = korvel::lang;
    using korvel::LangTarget;
    m_LangTable = std::move(table);
    m_bLanguageLoaded = true;

    const std::pair<int, QMenu*> contextMenus[] = {{lang::kSatContextMenu, m_SatMenu},
                                                   {lang::kTpContextMenu, m_TpMenu},
                                                   {lang::kChannelContextMenu, m_ChannelMenu},
                                                   {lang::kFavContextMenu, m_FavMenu}};
    for (const korvel::LangSlotEntry& entry : korvel::LanguageSlotEntries()) {
        if (entry.kind == LangTarget::MenuCommand || entry.kind == LangTarget::ContextCommand) {
            // Every menu and context-menu item is its command's own action.
            if (QAction* a = action(entry.id)) a->setText(Text(m_LangTable, entry));
        } else if (entry.kind == LangTarget::ContextSubmenu) {
            for (const auto& [group, menu] : contextMenus) {
                if (group != entry.group) continue;
                if (QAction* item = SubmenuItem(*menu, action(entry.id))) item->setText(Text(m_LangTable, entry));
            }
        }
    }

    const ViewLayout layout = ComputeViewLayout(rect());
    SetColumns(*m_SatList, *m_SatModel, GroupQTexts(m_LangTable, LangTarget::ColumnHeader, lang::kSatList),
               {lang::kSatColumnWidths[0], lang::kSatColumnWidths[1]});
    SetColumns(*m_TpList, *m_TpModel, GroupQTexts(m_LangTable, LangTarget::ColumnHeader, lang::kTpList),
               layout.tpColumns);
    SetColumns(*m_ChannelList, *m_ChannelModel,
               GroupQTexts(m_LangTable, LangTarget::ColumnHeader, lang::kChannelList), layout.channelColumns);
    SetColumns(*m_FavList, *m_FavModel, GroupQTexts(m_LangTable, LangTarget::ColumnHeader, lang::kFavList),
               layout.favColumns);
    SetItems(*m_ListCombo, GroupQTexts(m_LangTable, LangTarget::SelectorItem, lang::kListSelector));
    SetItems(*m_FavCombo, GroupQTexts(m_LangTable, LangTarget::SelectorItem, lang::kFavSelector));
    m_ChEditDlg->setLanguage(m_LangTable);
}
