// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LanguageApplier.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTableView>
#include <utility>

#include "core/lang/LanguageSlots.h"
#include "dialogs/ChEditDlg.h"
#include "view/CQuendroView.h"
#include "view/ViewLayout.h"

namespace {

namespace lang = korvel::lang;
using korvel::LangSlotEntry;
using korvel::LangTarget;

// Puts the texts of a language table on the menus, list headers and combo boxes of the main
// window. apply walks the language slots and picks the target by each entry's kind; column headers
// and selector items are left to applyToLists, which fetches them by group. Menus are found by the
// object name that kMenuNames pairs with an identity, and commands by their id. The view receives
// the table itself last.
struct MenuName {
    int which;
    const char* objectName;
};

// These strings must equal the object names given to the menus. With a name that matches no menu,
// the lookup finds nothing and the title silently keeps its old text.
constexpr MenuName kMenuNames[] = {
    {lang::kFileMenu, "fileMenu"},           {lang::kSatelliteMenu, "satelliteMenu"},
    {lang::kTransponderMenu, "transponderMenu"}, {lang::kChannelMenuBar, "channelMenu"},
    {lang::kViewMenu, "viewMenu"},           {lang::kConnectionMenu, "connectionMenu"},
    {lang::kHelpMenu, "helpMenu"},           {lang::kLanguageMenu, "languageMenu"},
    {lang::kEditMenu, "editMenu"},           {lang::kSortMenu, "sortMenu"},
    {lang::kTidyMenu, "tidyMenu"},           {lang::kCharsetMenu, "charsetMenu"},
};

QString Text(const korvel::LanguageTable& table, const LangSlotEntry& entry) {
    return QString::fromStdString(korvel::EntryText(table, entry));
}

QStringList GroupQTexts(const korvel::LanguageTable& table, LangTarget kind, int group) {
    QStringList texts;
    for (const std::string& text : korvel::GroupTexts(table, kind, group)) texts << QString::fromStdString(text);
    return texts;
}

// A header shows its text without the blank loading appends: a centred text that
// does not fit its column loses both ends.
QStringList HeaderTexts(const korvel::LanguageTable& table, int list) {
    // The loop below removes blanks at the end only, however many there are; a text of nothing but
    // blanks becomes empty.
    QStringList texts = GroupQTexts(table, LangTarget::ColumnHeader, list);
    for (QString& text : texts) {
        while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    }
    return texts;
}

// The item of menu that opens the submenu holding command.
QAction* SubmenuItem(const QMenu& menu, const QAction* command) {
    // Looks one level deep, and identifies a submenu by a command it contains rather than by a
    // name. A null command matches no submenu.
    for (QAction* item : menu.actions()) {
        const QMenu* sub = item->menu<QMenu*>();
        if (sub && sub->actions().contains(command)) return item;
    }
    return nullptr;
}

void SetColumns(QTableView& list, ListModelBase& model, const QStringList& headers, const QList<int>& widths) {
    model.setHeaders(headers);
    // Widths are applied again with each language, so a column resized in the meantime goes back
    // to the given width.
    for (int c = 0; c < widths.size(); ++c) list.setColumnWidth(c, widths[c]);
}

void SetItems(QComboBox& combo, const QStringList& items) {
    // Renaming items neither changes nor reports the choice.
    const QSignalBlocker block(combo);
    // Stops at the shorter of the two: with three texts and five items, items 0 to 2 are renamed
    // and 3 and 4 keep their text.
    for (int i = 0; i < items.size() && i < combo.count(); ++i) combo.setItemText(i, items[i]);
}

}  // namespace

// Both are held by reference, so the menu bar and the view must outlive this object.
LanguageApplier::LanguageApplier(QMenuBar& menuBar, CQuendroView& view) : m_menuBar(menuBar), m_view(view) {}

QString LanguageApplier::menuObjectName(int which) {
    for (const MenuName& name : kMenuNames) {
        if (name.which == which) return QLatin1String(name.objectName);
    }
    return {};
}

QMenu* LanguageApplier::menuBarMenu(int which) const {
    const QString name = menuObjectName(which);
    // A search without a name matches any QMenu child, so an unknown identity has to stop here.
    if (name.isEmpty()) return nullptr;
    // Finds only menus whose parent is the menu bar itself; apply looks up submenus through the
    // view instead.
    return m_menuBar.findChild<QMenu*>(name, Qt::FindDirectChildrenOnly);
}

// The table is taken by value so that it can be moved into the view at the end; each step before
// that only reads it.
void LanguageApplier::apply(korvel::LanguageTable table) {
    // Pairs each context menu's group number with its menu, for the entries that name a submenu
    // inside one.
    const std::pair<int, QMenu*> contextMenus[] = {{lang::kSatContextMenu, m_view.satMenu()},
                                                   {lang::kTpContextMenu, m_view.tpMenu()},
                                                   {lang::kChannelContextMenu, m_view.channelMenu()},
                                                   {lang::kFavContextMenu, m_view.favMenu()}};
    for (const LangSlotEntry& entry : korvel::LanguageSlotEntries()) {
        switch (entry.kind) {
        case LangTarget::MenuBarItem:
            if (QMenu* menu = menuBarMenu(entry.id)) menu->setTitle(Text(table, entry));
            break;
        case LangTarget::MenuCommand:
        case LangTarget::ContextCommand:
            // Every menu and context-menu item is its command's own action.
            if (QAction* action = m_view.action(entry.id)) action->setText(Text(table, entry));
            break;
        case LangTarget::Submenu:
            if (auto* menu = m_view.findChild<QMenu*>(menuObjectName(entry.id))) menu->setTitle(Text(table, entry));
            break;
        case LangTarget::ContextSubmenu:
            for (const auto& [group, menu] : contextMenus) {
                if (group != entry.group) continue;
                // Here entry.id is a command inside the submenu, not the submenu: SubmenuItem
                // finds the item that opens it, and that item gets the text.
                if (QAction* item = SubmenuItem(*menu, m_view.action(entry.id))) item->setText(Text(table, entry));
            }
            break;
        default:
            break;
        }
    }
    applyToLists(table);
    m_view.chEditDlg().setLanguage(table);
    // Has to stay last, since the move leaves table without dependable contents for the lists and
    // the dialog.
    m_view.setLanguageTable(std::move(table));
}

void LanguageApplier::applyToLists(const korvel::LanguageTable& table) {
    // Computed from the view's present size, so the transponder, channel and favourites columns
    // fit the window as it is now; the satellite list takes fixed widths.
    const ViewLayout layout = ComputeViewLayout(m_view.rect());
    SetColumns(*m_view.satList(), m_view.satModel(), HeaderTexts(table, lang::kSatList),
               {lang::kSatColumnWidths[0], lang::kSatColumnWidths[1]});
    SetColumns(*m_view.tpList(), m_view.tpModel(), HeaderTexts(table, lang::kTpList), layout.tpColumns);
    SetColumns(*m_view.channelList(), m_view.channelModel(), HeaderTexts(table, lang::kChannelList),
               layout.channelColumns);
    SetColumns(*m_view.favList(), m_view.favModel(), HeaderTexts(table, lang::kFavList), layout.favColumns);
    // Texts go to combo items by position, so their order in the group must match the order of the
    // items.
    SetItems(*m_view.listCombo(), GroupQTexts(table, LangTarget::SelectorItem, lang::kListSelector));
    SetItems(*m_view.favCombo(), GroupQTexts(table, LangTarget::SelectorItem, lang::kFavSelector));
}
