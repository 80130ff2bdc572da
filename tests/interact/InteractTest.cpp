// SPDX-License-Identifier: GPL-3.0-or-later
// The lists' reactions in the editor window: double-clicks, context menus, the
// Delete key by focus, the left-Ctrl shortcuts, the menu commands with their
// dialogs, and the document's modified flag.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QScreen>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "QtTestRegistry.h"
#include "ScriptedPrompt.h"
#include "app/CMainFrame.h"
#include "core/DemoModel.h"
#include "core/Invariants.h"
#include "core/editing/Favourites.h"
#include "dialogs/ChEditDlg.h"
#include "document/CQuendroDoc.h"
#include "view/CQuendroView.h"
#include "view/ClipboardCommands.h"
#include "core/CommandIds.h"

using korvel::Database;

namespace {

// Satellites "Astra" (transponders 11000 and 11100), "Hotbird" (12000) and "Spare"
// (none); TV "One", "Two", "Three" and radio "R1", all on Astra's 11000;
// FAV 1 = One, Three.
std::unique_ptr<Database> MakeFixture() {
    // Fills the records by hand, without any of the editor's commands, so a fault in a command
    // cannot hide in the starting data. initTestCase checks the result against the invariants.
    auto db = std::make_unique<Database>();
    Database& m = *db;
    korvel::ClearModel(m);
    const char* sats[] = {"Astra", "Hotbird", "Spare"};
    for (int i = 0; i < 3; ++i) {
        // Satellite ids start at 1 while the array starts at 0: Astra is entry 0 with id 1. The
        // antenna of the same index refers to its satellite by that id.
        m.m_Sat[i].id = static_cast<std::uint8_t>(i + 1);
        korvel::SetName(m.m_Sat[i].name, sats[i]);
        m.m_Antenna[i].satId = static_cast<unsigned>(i + 1);
        m.m_Antenna[i].inUse = 1;
        m.m_Antenna[i].lnbFreqLow = 9750;
        m.m_Antenna[i].lnbFreqHigh = 10600;
    }
    m.m_nSatCount = 3;
    // Indices into the satellites above: two transponders for Astra, one for Hotbird and none for
    // Spare, which the delete tests need as an unused satellite.
    const int tpSat[] = {0, 0, 1};
    const int tpFreq[] = {11000, 11100, 12000};
    for (int k = 0; k < 3; ++k) {
        korvel::TpRecord& t = m.m_Tp[k];
        t.satId = static_cast<std::uint8_t>(tpSat[k] + 1);
        t.freq = static_cast<std::uint16_t>(tpFreq[k]);
        t.symbolRate = 27500;
        t.fec = korvel::kFecAuto;
        korvel::SatRecord& s = m.m_Sat[tpSat[k]];
        // A satellite lists its transponders by their index, and its count has to grow with the
        // list. Astra ends with 0 and 1, Hotbird with 2.
        s.tpIndex[s.tpCount++] = static_cast<std::uint16_t>(k);
    }
    m.m_nTpCount = 3;
    m.RebuildSatIdUsed();
    // The channels do not point at the transponder itself but at this record, which repeats the
    // satellite id and frequency of Astra's 11000. This is what makes Astra count as in use, and
    // Hotbird and Spare not.
    korvel::ServiceTpRecord& r = m.m_ServiceTp[0];
    r.satId = 1;
    r.satIndex = 1;
    r.freq = 11000;
    r.symbolRate = 27500;
    m.m_ServiceTpAddr[0] = 0;
    m.m_nServiceTpCount = 1;
    const char* names[] = {"One", "Two", "Three", "R1"};
    for (int v = 0; v < 4; ++v) {
        korvel::ServiceRecord& s = m.m_Service[v];
        // The first three names go into the TV list, "R1" into the radio list.
        const int list = v < 3 ? korvel::kListTv : korvel::kListRadio;
        korvel::SetName(s.name, names[v]);
        s.serviceTp = 0;
        s.isRadio = static_cast<unsigned>(list);
        // A radio channel has no video stream, which is stored as PID 0.
        s.videoPid = list == korvel::kListTv ? 100 : 0;
        s.audioPid = 101;
        s.pcrPid = 100;
        korvel::ServiceTable& table = m.m_ServiceTable[list];
        // The tables hold indices into m_Service, not the channels: TV gets 0, 1 and 2, radio gets
        // 3. The order in the table is the order of the rows in the channel list.
        table.entry[table.count++] = v;
    }
    m.m_nServiceCount = 4;
    // List 0 is FAV 1. The two entries name TV channels 0 and 2, "One" and "Three", so deleting
    // channel "Three" must also remove a favourite.
    korvel::AdmitFavEntry(m, 0, korvel::MakeFavEntry(korvel::kListTv, 0));
    korvel::AdmitFavEntry(m, 0, korvel::MakeFavEntry(korvel::kListTv, 2));
    return db;
}

// The window with the fixture, shown and active; the prompt records and answers.
struct Window {
    // The order of these members matters. The frame is built with the prompt, so the prompt has to
    // exist first and is destroyed last, and the view is a reference into the frame.
    ScriptedPrompt prompt;
    CMainFrame frame{prompt, CMainFrame::Options{false}};
    CQuendroView& view = frame.view();

    Window() {
        // An empty command line is handled before the fixture is loaded, so the fixture is what
        // the window holds afterwards.
        frame.processCommandLine({});
        frame.document().loadModel(*MakeFixture());
        // The model was replaced behind the lists, so they are filled again before a test selects
        // rows by number.
        view.refreshAll();
        // A fixed place and size give the tests that work with pixel positions the same geometry
        // on each run.
        frame.move(0, 0);
        frame.resize(1024, 700);
        frame.show();
        QApplication::setActiveWindow(&frame);
        // A window that does not become active only causes a warning. The tests that depend on the
        // focus check the result of focus() themselves.
        if (!QTest::qWaitForWindowActive(&frame)) qWarning("window not active");
    }

    // Looks a widget up by its object name and gives null if there is none, so the tests verify
    // the pointer before using it.
    QWidget* widget(const QString& name) { return view.findChild<QWidget*>(name); }
    QTableView* list(const QString& name) { return view.findChild<QTableView*>(name); }

    // Selects rows in the four lists, where an empty list of rows asks for no selection. Row
    // numbers are those on display, not indices into the database.
    void select(const QList<int>& satRows, const QList<int>& tpRows, const QList<int>& channelRows,
                const QList<int>& favRows) {
        SelectRows(*view.satList(), {satRows.begin(), satRows.end()});
        // The satellites have to be selected first, because the transponder list shows those of
        // the selected satellite: with satellite row 1, transponder row 0 is Hotbird's 12000.
        SelectRows(*view.tpList(), {tpRows.begin(), tpRows.end()});
        SelectRows(*view.channelList(), {channelRows.begin(), channelRows.end()});
        SelectRows(*view.favList(), {favRows.begin(), favRows.end()});
    }

    // What the commands of these tests change, in one line.
    QString state() {
        // One string for the whole state means a single comparison also catches side effects, such
        // as a favourite that disappears with its channel. The favourite lists are numbered from 1
        // in the text and from 0 in the model.
        const Database& db = frame.document().database();
        return QStringLiteral("sats=%1 tps=%2 tv=%3 radio=%4 fav1=%5 fav3=%6 shown=%7 modified=%8")
            .arg(db.m_nSatCount)
            .arg(db.m_nTpCount)
            .arg(db.m_ServiceTable[0].count)
            .arg(db.m_ServiceTable[1].count)
            .arg(db.m_nFavCount[0])
            .arg(db.m_nFavCount[2])
            .arg(view.shownFav() + 1)
            .arg(frame.document().isModified() ? 1 : 0);
    }

    // Waits until the widget really has the focus, since a request can take effect only once the
    // window is active. The result is false if that does not happen in time.
    bool focus(QWidget* w) {
        w->setFocus(Qt::OtherFocusReason);
        return QTest::qWaitFor([w] { return QApplication::focusWidget() == w; });
    }

    // An empty string means that the model is consistent. The commands' tests check it after their
    // command, as matching counts alone would not reveal a stale index.
    QString violation() {
        return QString::fromStdString(korvel::FindInvariantViolation(frame.document().database()));
    }
};

// The state of a fresh Window, with its counts taken from MakeFixture. A change to the fixture has
// to be made here and in the expected strings of the data rows too.
const QString kUnchanged = QStringLiteral("sats=3 tps=3 tv=3 radio=1 fav1=2 fav3=0 shown=1 modified=0");

// The action at "Submenu/Item" or "Item" of a menu.
QAction* FindAction(QMenu* menu, const QString& path) {
    // Walks down one level for each part of the path: "Add to Fav List/FAV 3" finds the first text
    // in this menu and looks for "FAV 3" in its submenu. The texts must match exactly.
    const QStringList parts = path.split(QLatin1Char('/'));
    for (QAction* a : menu->actions()) {
        if (a->text() != parts.front()) continue;
        if (parts.size() == 1) return a;
        // Null if the path goes on but the item has no submenu.
        return a->menu() ? FindAction(a->menu(), parts.mid(1).join(QLatin1Char('/'))) : nullptr;
    }
    return nullptr;
}

// Sets line edits by object name ("nameEdit=New") and presses OK as the dialog's
// own OK button does; returns the result the dialog closed with.
int FillAndAccept(QDialog& dialog, const QStringList& fields) {
    for (const QString& f : fields) {
        // Splits at the first '=', so "nameEdit=" sets an empty text and a value may itself
        // contain the character.
        const int eq = f.indexOf(QLatin1Char('='));
        auto* edit = dialog.findChild<QLineEdit*>(f.left(eq));
        // A mistyped field name is a fault of the test, so the program ends here with the name
        // instead of using a null pointer.
        if (!edit) qFatal("no field %s", qPrintable(f.left(eq)));
        edit->setText(f.mid(eq + 1));
    }
    // The result is reset first, because a dialog object can be used for several showings and may
    // still carry Accepted from the last one. If accept() then does not close the dialog, the
    // caller gets Rejected.
    dialog.setResult(QDialog::Rejected);
    dialog.accept();
    return dialog.result();
}

// Counts the key presses a widget itself receives, after every application filter.
class KeySeen : public QObject {
public:
    int presses = 0;
    // Installed on the target widget. Qt calls the application's filters before those of a widget,
    // so a key that an application filter swallows is not counted here. Returning false lets the
    // event go on to the widget.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) ++presses;
        return false;
    }
};

}  // namespace

// Each slot with a partner ending in _data runs once for each of its rows and builds its own
// Window, so no selection, clipboard or document carries over from row to row. Dialogs do not wait
// for a user: the prompt takes the next function from dialogActions as the user's reaction and
// records the messages.
class InteractTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settingsDir;

private slots:
    // Qt Test calls this slot before the others. It moves the settings away from the user's own
    // and proves the fixture, so that a later failure points at a command and not at the starting
    // data.
    void initTestCase() {
        // Both formats are redirected, and before the first window is built, so that the tests
        // neither read nor change the settings of the person running them. QTemporaryDir removes
        // the directory with the test object.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
        Window w;
        QCOMPARE(w.violation(), QString());
        QCOMPARE(w.state(), kUnchanged);
    }

    // Right-click anywhere in a list, nothing selected: that list's menu at the
    // cursor, the list focused, every item enabled and unchecked, ids in order.
    void contextMenuItems_data() {
        QTest::addColumn<QString>("listName");
        QTest::addColumn<QString>("menuName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("items");
        // An item is written as its command id and its text. A separator has neither, which gives
        // "0 " with nothing after the blank.
        QTest::newRow("satellites") << "satList" << "satMenu" << "Sat Menu"
                                    << QStringList{"32840 Add", "32779 Edit", "32778 Delete", "0 ",
                                                   "33030 Import Transponders..."};
        QTest::newRow("transponders") << "tpList" << "tpMenu" << "TP Menu"
                                      << QStringList{"32775 Add", "32780 Edit", "32776 Delete"};
        QStringList channel{"32832 Cut             ( Ctrl + X )", "32833 Copy           (Ctrl + C )",
                            "32834 Paste          (Ctrl + V)", "32841 Add", "32781 Edit", "32773 Delete",
                            "32783 Go to X", "32774 Move to X", "32782 Search Channel Name"};
        // The ids of the submenu follow each other: FAV 1 is 32788 and FAV 7 is 32794. An item in
        // a submenu has the submenu's title and a slash in front of its id.
        for (int n = 0; n < 7; ++n) channel << QStringLiteral("Add to Fav List/%1 FAV %2").arg(32788 + n).arg(n + 1);
        channel << "0 " << "Sort/33000 By Name" << "Sort/33001 By Satellite and Frequency" << "Sort/33002 By Service ID"
                << "Sort/33003 Free-to-Air First";
        QTest::newRow("channels") << "channelList" << "channelMenu" << "Channel Menu" << channel;
        QStringList fav{"32835 Cut           ( Ctrl + X )", "32842 Copy         (Ctrl + C )",
                        "32837 Paste         (Ctrl + V)"};
        // The same pattern with another base, from 32799 for FAV 1 to 32805 for FAV 7.
        for (int n = 0; n < 7; ++n) fav << QStringLiteral("View Other Fav List/%1 FAV %2").arg(32799 + n).arg(n + 1);
        fav << "32798 Delete";
        QTest::newRow("favourites") << "favList" << "favMenu" << "Fav List" << fav;
    }
    void contextMenuItems() {
        QFETCH(QString, listName);
        QFETCH(QString, menuName);
        QFETCH(QString, title);
        QFETCH(QStringList, items);
        Window w;
        QTableView* list = w.list(listName);
        auto* menu = w.view.findChild<QMenu*>(menuName);
        QVERIFY(list && menu);
        // The focus starts in a combo box, so that finding it in the list later proves that the
        // right-click moved it.
        QVERIFY(w.focus(w.view.listCombo()));

        // Just below the last row: empty space.
        const QPoint local(20, list->verticalHeader()->length() + 8);
        // The event needs the same point twice, relative to the viewport and on the screen, and
        // the menu's place is compared with the latter.
        const QPoint cursor = list->viewport()->mapToGlobal(local);
        QCursor::setPos(cursor);
        QContextMenuEvent event(QContextMenuEvent::Mouse, local, cursor);
        // Goes to the viewport, since that is the widget a table view receives its mouse events
        // on. The call has to return while the menu is open, so the menu must not be run in a loop
        // of its own.
        QApplication::sendEvent(list->viewport(), &event);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->title(), title);
        // Where it fits, the menu's corner is the cursor; else the menu is moved onto the screen.
        if (menu->screen()->availableGeometry().contains(QRect(cursor, menu->size())))
            QCOMPARE(menu->pos(), cursor);
        else
            QVERIFY(menu->geometry().contains(cursor));
        // Still the list, although the menu is open on top of it.
        QCOMPARE(QApplication::focusWidget(), list);

        // Flattens the menu into the form of the expected rows: a plain item gives one entry, a
        // submenu gives one for each of its items and none for itself.
        QStringList shown;
        bool allEnabled = true;
        for (QAction* a : menu->actions()) {
            // Collected over the loop and checked at the end, so that a difference in the items is
            // reported first, with its text.
            allEnabled = allEnabled && a->isEnabled() && !a->isCheckable();
            if (!a->menu()) {
                shown << QStringLiteral("%1 %2").arg(a->data().toInt()).arg(a->text());
                continue;
            }
            for (QAction* s : a->menu()->actions()) {
                allEnabled = allEnabled && s->isEnabled() && !s->isCheckable();
                shown << QStringLiteral("%1/%2 %3").arg(a->text()).arg(s->data().toInt()).arg(s->text());
            }
        }
        // Closed before the comparison, because a failing QCOMPARE leaves the function at once and
        // would leave the popup open.
        menu->hide();
        QCOMPARE(shown, items);
        QVERIFY(allEnabled);
    }

    // A context-menu item runs its operation on the selection; favourites never
    // mark the document.
    void contextMenuCommand_data() {
        // The rows name what is selected in the four lists, and "after" is the full state
        // expected. Adding to or deleting from a favourite list does set modified, while switching
        // the list on view leaves it at 0.
        QTest::addColumn<QString>("menuName");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QList<int>>("satRows");
        QTest::addColumn<QList<int>>("tpRows");
        QTest::addColumn<QList<int>>("channelRows");
        QTest::addColumn<QList<int>>("favRows");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message");
        const QList<int> none;
        // Channels 0 and 2 are "One" and "Three", the two entries of FAV 1, so tv falls from 3 to
        // 1 and fav1 from 2 to 0.
        QTest::newRow("delete channels") << "channelMenu" << "Delete" << none << none << QList<int>{0, 2} << none
                                         << "sats=3 tps=3 tv=1 radio=1 fav1=0 fav3=0 shown=1 modified=1" << "";
        QTest::newRow("add to FAV 3") << "channelMenu" << "Add to Fav List/FAV 3" << none << none << QList<int>{1, 2}
                                      << none << "sats=3 tps=3 tv=3 radio=1 fav1=2 fav3=2 shown=1 modified=1" << "";
        // Only the list on display changes, and the content of both favourite lists stays as it
        // was.
        QTest::newRow("view FAV 3") << "favMenu" << "View Other Fav List/FAV 3" << none << none << none << none
                                    << "sats=3 tps=3 tv=3 radio=1 fav1=2 fav3=0 shown=3 modified=0" << "";
        QTest::newRow("delete fav entry") << "favMenu" << "Delete" << none << none << none << QList<int>{1}
                                          << "sats=3 tps=3 tv=3 radio=1 fav1=1 fav3=0 shown=1 modified=1" << "";
        QTest::newRow("delete unused satellite") << "satMenu" << "Delete" << QList<int>{2} << none << none << none
                                                 << "sats=2 tps=3 tv=3 radio=1 fav1=2 fav3=0 shown=1 modified=1" << "";
        // The deletion is refused as a whole: Spare is selected too and unused, but it stays
        // because Astra is in use. The four channels are the three of TV and the one of radio.
        QTest::newRow("delete satellite in use")
            << "satMenu" << "Delete" << QList<int>{0, 2} << none << none << none << kUnchanged
            << "This Satellite don't delete. Astra have 4 channel(s)";
        // Row 0 under satellite row 1 is Hotbird's 12000, which no channel uses.
        QTest::newRow("delete unused transponder") << "tpMenu" << "Delete" << QList<int>{1} << QList<int>{0} << none
                                                   << none << "sats=3 tps=2 tv=3 radio=1 fav1=2 fav3=0 shown=1 modified=1"
                                                   << "";
        // A selected satellite is not enough for this command. Without a selected transponder it
        // only tells the user.
        QTest::newRow("delete without transponder") << "tpMenu" << "Delete" << QList<int>{0} << none << none << none
                                                    << kUnchanged << "Select TP";
    }
    void contextMenuCommand() {
        QFETCH(QString, menuName);
        QFETCH(QString, path);
        QFETCH(QList<int>, satRows);
        QFETCH(QList<int>, tpRows);
        QFETCH(QList<int>, channelRows);
        QFETCH(QList<int>, favRows);
        QFETCH(QString, after);
        QFETCH(QString, message);
        Window w;
        w.select(satRows, tpRows, channelRows, favRows);
        QAction* action = FindAction(w.view.findChild<QMenu*>(menuName), path);
        QVERIFY(action);
        // Triggered directly without opening the menu, so the command has to take its rows from
        // the lists' selection.
        action->trigger();
        QCOMPARE(w.state(), after);
        // The number of messages is compared first, which makes the access to the first one valid
        // and also catches a message that nobody expected.
        QCOMPARE(w.prompt.messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) QCOMPARE(w.prompt.messages[0].text, message);
        QCOMPARE(w.violation(), QString());
    }

    // The edit of the list under a double-click, on the current selection; nothing
    // in the favourite list; empty space clears the selection and the edit says so.
    void doubleClick_data() {
        QTest::addColumn<QString>("listName");
        QTest::addColumn<int>("row");  // -1: empty space below the rows
        QTest::addColumn<QString>("dialogShows");
        QTest::addColumn<QString>("message");
        // The expected text names the dialog's class and its first field, which shows both that
        // the right editor opened and that it opened on the right record.
        QTest::newRow("satellite") << "satList" << 1 << "CSatEditDlg nameEdit=Hotbird" << "";
        QTest::newRow("transponder") << "tpList" << 1 << "CTpEditDlg freqEdit=11100" << "";
        QTest::newRow("channel") << "channelList" << 2 << "CChEditDlg nameEdit=Three" << "";
        // A double-click on a favourite opens nothing and says nothing.
        QTest::newRow("favourite") << "favList" << 0 << "" << "";
        // Row 0 is selected beforehand, so this message can only appear if the click on empty
        // space cleared the selection.
        QTest::newRow("satellite empty space") << "satList" << -1 << "" << "Select Satellite!";
        QTest::newRow("channel empty space") << "channelList" << -1 << "" << "Select Channel!";
    }
    void doubleClick() {
        QFETCH(QString, listName);
        QFETCH(int, row);
        QFETCH(QString, dialogShows);
        QFETCH(QString, message);
        Window w;
        // Row 0 is selected where a satellite or channel row is then clicked, so an editor that
        // ignored the click would show "Astra" or "One". Satellite 0 also brings Astra's
        // transponders into the list.
        w.select({0}, {}, {0}, {});
        QTableView* list = w.list(listName);
        QStringList shown;
        // Notes what the dialog shows and cancels it. If no dialog opens, the function is never
        // called and the list stays empty.
        w.prompt.dialogActions.push_back([&shown](QDialog& d) {
            const QString field = dialogShowsField(d);
            shown << QStringLiteral("%1 %2").arg(d.metaObject()->className(), field);
            return int(QDialog::Rejected);
        });
        // The middle of the row's first cell, or a point five pixels above the bottom of the
        // viewport, which is below the last row of these short lists.
        const QPoint at = row >= 0 ? list->visualRect(list->model()->index(row, 0)).center()
                                   : QPoint(20, list->viewport()->height() - 5);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        // Lets anything the double-click has posted to the event queue run before the results are
        // compared.
        QCoreApplication::processEvents();
        QCOMPARE(shown, dialogShows.isEmpty() ? QStringList() : QStringList{dialogShows});
        QCOMPARE(w.prompt.messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) QCOMPARE(w.prompt.messages[0].text, message);
        QCOMPARE(w.state(), kUnchanged);
    }

    // Delete acts on the list holding the focus, without a question, and goes on to
    // the focused control; in a combo box it does nothing.
    void deleteKeyByFocus_data() {
        // The lists have the same selection in each row of this table, so the focus alone decides
        // what is deleted.
        QTest::addColumn<QString>("focusName");
        QTest::addColumn<QString>("after");
        // Deleting Hotbird takes its transponder along, so both sats and tps fall from 3 to 2.
        QTest::newRow("satellites") << "satList" << "sats=2 tps=2 tv=3 radio=1 fav1=2 fav3=0 shown=1 modified=1";
        QTest::newRow("transponders") << "tpList" << "sats=3 tps=2 tv=3 radio=1 fav1=2 fav3=0 shown=1 modified=1";
        // Channel "Three" is also in FAV 1, so its entry disappears with it and fav1 falls to 1.
        QTest::newRow("channels") << "channelList" << "sats=3 tps=3 tv=2 radio=1 fav1=1 fav3=0 shown=1 modified=1";
        // The other way round nothing is lost: removing the entry leaves tv at 3.
        QTest::newRow("favourites") << "favList" << "sats=3 tps=3 tv=3 radio=1 fav1=1 fav3=0 shown=1 modified=1";
        QTest::newRow("TV/Radio combo") << "listCombo" << kUnchanged;
        QTest::newRow("favourite combo") << "favCombo" << kUnchanged;
    }
    void deleteKeyByFocus() {
        QFETCH(QString, focusName);
        QFETCH(QString, after);
        Window w;
        // Hotbird has no channels; its transponder neither; channel and entry 2 are "Three".
        w.select({1}, {0}, {2}, {1});
        QWidget* target = w.widget(focusName);
        QVERIFY(target && w.focus(target));
        KeySeen seen;
        // Installed only after the focus has moved, directly on the widget that gets the key.
        target->installEventFilter(&seen);
        QTest::keyClick(target, Qt::Key_Delete);
        QCOMPARE(w.state(), after);
        // The key has to reach the widget exactly once: 0 would mean that the command swallowed
        // it, 2 that it was sent again.
        QCOMPARE(seen.presses, 1);
        // No confirmation is asked for, although the rows delete satellites and channels.
        QVERIFY(w.prompt.questions.isEmpty());
        QVERIFY(w.prompt.messages.isEmpty());
        QCOMPARE(w.violation(), QString());
    }

    // Ctrl+C/X/V: only the left Ctrl where the platform tells the sides apart
    // (X11 key symbols), either Ctrl elsewhere; Shift is not looked at. `ctrl` is
    // the sequence of Ctrl keys before the letter: +sym press, -sym release.
    void ctrlShortcuts_data() {
        // The rows play a sequence of Ctrl keys, then one letter, and name the command that must
        // run. With {left, right, -left} only the right Ctrl is still down when the letter
        // arrives, so nothing may happen.
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("sidesKnown");
        QTest::addColumn<QList<int>>("ctrl");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("expected");  // 0: no command
        // The X11 key symbols Control_L and Control_R.
        const int left = 0xffe3, right = 0xffe4;
        const QString list = QStringLiteral("channelList");
        const int c = Qt::Key_C, x = Qt::Key_X, v = Qt::Key_V;
        QTest::newRow("left C") << list << true << QList<int>{left} << c << false << cmd::kCtxChannelCopy;
        QTest::newRow("left X") << list << true << QList<int>{left} << x << false << cmd::kCtxChannelCut;
        QTest::newRow("left V") << list << true << QList<int>{left} << v << false << cmd::kCtxChannelPaste;
        QTest::newRow("left Shift C") << list << true << QList<int>{left} << c << true << cmd::kCtxChannelCopy;
        QTest::newRow("right C") << list << true << QList<int>{right} << c << false << 0;
        QTest::newRow("left released, right held C") << list << true << QList<int>{left, right, -left} << c << false
                                                     << 0;
        QTest::newRow("right released, left held C") << list << true << QList<int>{right, left, -right} << c << false
                                                     << cmd::kCtxChannelCopy;
        // A letter without a command must pass by, even with the correct Ctrl held.
        QTest::newRow("left A") << list << true << QList<int>{left} << int(Qt::Key_A) << false << 0;
        QTest::newRow("sides unknown, right C") << list << false << QList<int>{right} << c << false
                                                << cmd::kCtxChannelCopy;
        // The symbol 0 stands for a platform that reports none. The sign test below treats it as a
        // press.
        QTest::newRow("sides unknown, no symbol V") << list << false << QList<int>{0} << v << false
                                                    << cmd::kCtxChannelPaste;
        // The channel dialog is a window of its own, though the view owns it.
        QTest::newRow("left C in the channel dialog") << "nameEdit" << true << QList<int>{left} << c << false << 0;
    }
    void ctrlShortcuts() {
        QFETCH(QString, target);
        QFETCH(bool, sidesKnown);
        QFETCH(QList<int>, ctrl);
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(int, expected);
        Window w;
        // Set by hand, so that both behaviours are tested whatever platform the test runs on.
        w.view.clipboardCommands().setCtrlSidesKnown(sidesKnown);
        QWidget* list = w.widget(target);
        QVERIFY(list);
        // Only the "nameEdit" row gets here: its field belongs to the dialog's window, which has
        // to be shown and active before the field can take the focus. The shortcuts of the main
        // window must not react to keys typed there.
        if (QWidget* window = list->window(); window != &w.frame) {
            window->show();
            QApplication::setActiveWindow(window);
            QVERIFY(QTest::qWaitForWindowActive(window));
        }
        QVERIFY(w.focus(list));
        // The clipboard commands that ran, in order.
        QList<int> triggered;
        // Listens to the actions themselves and not to their effect, so a command counts even if
        // it had nothing to copy or paste.
        for (int id : {cmd::kCtxChannelCopy, cmd::kCtxChannelCut, cmd::kCtxChannelPaste})
            QObject::connect(w.view.action(id), &QAction::triggered, list, [&triggered, id] { triggered << id; });
        KeySeen seen;
        list->installEventFilter(&seen);
        bool held = false;
        // The Ctrl events are built by hand, because the side of the key is only visible in the
        // native symbol: Qt::Key_Control is the same for both.
        for (int sym : ctrl) {
            const bool press = sym >= 0;
            QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Control,
                        press ? Qt::ControlModifier : Qt::NoModifier, 37, static_cast<quint32>(std::abs(sym)), 0x4);
            QApplication::sendEvent(list, &e);
            // Stays true after a release, which fits the rows that contain one: in both of them
            // the other Ctrl is still down.
            held = press || held;
        }
        // The letter carries the same Ctrl modifier for either side, so the side can only be known
        // from the Ctrl events before it.
        Qt::KeyboardModifiers mods = held ? Qt::ControlModifier : Qt::NoModifier;
        if (shift) mods |= Qt::ShiftModifier;
        // The symbol and text are those of the small letter, also in the row with Shift.
        const QChar letter = QChar(key).toLower();
        QKeyEvent press(QEvent::KeyPress, key, mods, 54, letter.unicode(), 0x4, QString(letter));
        QApplication::sendEvent(list, &press);
        // The whole list is compared, so a command that ran twice, or a second one beside the
        // expected one, fails as well.
        QCOMPARE(triggered, expected ? QList<int>{expected} : QList<int>{});
        // Presses only, as KeySeen does not count releases: {left, right, -left} and the letter
        // make 2 + 1 = 3. The shortcut must watch the keys without taking them from the widget.
        QCOMPARE(seen.presses, int(std::count_if(ctrl.begin(), ctrl.end(), [](int s) { return s >= 0; })) + 1);
    }

    // The copy shortcut fills the editor's own clipboard only; what the user keeps
    // on the desktop's clipboard stays there, whichever list has the focus.
    void copyLeavesTheSystemClipboard_data() {
        // The satellite list has no copy command in its menu but is tested too, because of what a
        // Qt item view does on its own.
        QTest::addColumn<QString>("target");
        QTest::newRow("channels") << "channelList";
        QTest::newRow("favourites") << "favList";
        QTest::newRow("satellites") << "satList";
    }
    void copyLeavesTheSystemClipboard() {
        QFETCH(QString, target);
        Window w;
        // The three lists have something selected, so there would be text to copy in each of them.
        w.select({0}, {}, {0, 1}, {0});
        QWidget* list = w.widget(target);
        QVERIFY(list);
        QVERIFY(w.focus(list));
        QGuiApplication::clipboard()->setText(QStringLiteral("kept by the user"));
        // A Qt item view puts the text of its current cell on the system clipboard when it gets
        // the copy key. As the shortcut passes the key on to the list, that built-in reaction has
        // to be kept from happening.
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept by the user"));
    }

    // Main-menu commands with their dialogs: OK applies and marks the document,
    // Cancel and refusals change nothing.
    void menuCommandWithDialog_data() {
        // The rows give the selection, what is typed, the full state afterwards and one cell to
        // read back, so a changed count and a changed text are both verified.
        QTest::addColumn<int>("command");
        QTest::addColumn<QList<int>>("satRows");
        QTest::addColumn<QList<int>>("tpRows");
        QTest::addColumn<QList<int>>("channelRows");
        QTest::addColumn<QStringList>("fields");  // empty: Cancel
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("check");  // "list row: text" of the result
        const QList<int> none;
        // The new satellite goes in at the selected row: with row 1 selected, "Thor" is found at
        // row 1.
        QTest::newRow("add satellite") << cmd::kSatAdd << QList<int>{1} << none << none
                                       << QStringList{"nameEdit=Thor"}
                                       << "sats=4 tps=3 tv=3 radio=1 fav1=2 fav3=0 shown=1 modified=1" << "sat 1: Thor";
        QTest::newRow("edit satellite") << cmd::kSatEdit << QList<int>{2} << none << none
                                        << QStringList{"nameEdit=Eutelsat"}
                                        << "sats=3 tps=3 tv=3 radio=1 fav1=2 fav3=0 shown=1 modified=1"
                                        << "sat 2: Eutelsat";
        QTest::newRow("edit satellite cancelled") << cmd::kSatEdit << QList<int>{2} << none << none << QStringList{}
                                                  << kUnchanged << "sat 2: Spare";
        // Spare has no transponders, so the new one is the first row of its list.
        QTest::newRow("add transponder") << cmd::kTpAdd << QList<int>{2} << none << none
                                         << QStringList{"freqEdit=10800", "symbolRateEdit=22000"}
                                         << "sats=3 tps=4 tv=3 radio=1 fav1=2 fav3=0 shown=1 modified=1" << "tp 0: 10800";
        // Row 1 under Astra is 11100. The count stays the same and the frequency of that row
        // changes.
        QTest::newRow("edit transponder") << cmd::kTpEdit << QList<int>{0} << QList<int>{1} << none
                                          << QStringList{"freqEdit=11200"}
                                          << "sats=3 tps=3 tv=3 radio=1 fav1=2 fav3=0 shown=1 modified=1" << "tp 1: 11200";
        // With several channels selected, the one edited is the uppermost row and not the one
        // named first: {2, 0} edits row 0.
        QTest::newRow("edit channel") << cmd::kChannelEdit << none << none << QList<int>{2, 0}
                                      << QStringList{"nameEdit=Eins"}
                                      << "sats=3 tps=3 tv=3 radio=1 fav1=2 fav3=0 shown=1 modified=1" << "ch 0: Eins";
        QTest::newRow("add channel at first selected") << cmd::kChannelAdd << QList<int>{0} << QList<int>{0}
                                                       << QList<int>{1}
                                                       << QStringList{"nameEdit=New", "videoPidEdit=200",
                                                                      "audioPidEdit=201", "pcrPidEdit=200"}
                                                       << "sats=3 tps=3 tv=4 radio=1 fav1=2 fav3=0 shown=1 modified=1"
                                                       << "ch 1: New";
        // A channel cannot be added without a selected transponder, so the state is unchanged and
        // row 0 is still "One".
        QTest::newRow("add channel without transponder") << cmd::kChannelAdd << QList<int>{0} << none << none
                                                         << QStringList{"nameEdit=New"} << kUnchanged << "ch 0: One";
    }
    void menuCommandWithDialog() {
        QFETCH(int, command);
        QFETCH(QList<int>, satRows);
        QFETCH(QList<int>, tpRows);
        QFETCH(QList<int>, channelRows);
        QFETCH(QStringList, fields);
        QFETCH(QString, after);
        QFETCH(QString, check);
        Window w;
        w.select(satRows, tpRows, channelRows, {});
        // The fields are captured by value, because the function is stored in the prompt and runs
        // later, when the dialog opens.
        w.prompt.dialogActions.push_back([fields](QDialog& d) {
            return fields.isEmpty() ? int(QDialog::Rejected) : FillAndAccept(d, fields);
        });
        // Taken from the frame, so this is the command of the main menu, while contextMenuCommand
        // goes through the menus of the lists.
        QAction* action = w.frame.action(command);
        QVERIFY(action);
        action->trigger();
        QCOMPARE(w.state(), after);
        QCOMPARE(w.violation(), QString());

        // Takes "sat 1: Thor" apart: the first word is the list, the second, "1:", loses its colon
        // and gives the row, and the rest after ": " is the expected text.
        const QString listKind = check.section(QLatin1Char(' '), 0, 0);
        const int row = check.section(QLatin1Char(' '), 1, 1).chopped(1).toInt();
        const QString text = check.section(QLatin1String(": "), 1);
        // Read through the list's model, which shows that the display was updated along with the
        // database.
        QAbstractItemModel* model = listKind == "sat"  ? w.view.satList()->model()
                                    : listKind == "tp" ? w.view.tpList()->model()
                                                       : w.view.channelList()->model();
        // A channel's name is in the second column. Satellites and transponders are compared by
        // their first.
        const int column = listKind == "ch" ? 1 : 0;
        QCOMPARE(model->data(model->index(row, column)).toString(), text);
    }

    // An edit rewrites its own row only: the transponder selection that the next
    // command (adding a channel) reads is still there afterwards.
    void editKeepsTransponderSelection_data() {
        // Two edits that could easily cost the selection: that of the satellite which owns the
        // visible transponders, and that of the selected transponder itself.
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("satellite") << cmd::kSatEdit << QStringList{"nameEdit=Astra 2"};
        QTest::newRow("transponder") << cmd::kTpEdit << QStringList{"freqEdit=11150"};
    }
    void editKeepsTransponderSelection() {
        QFETCH(int, command);
        QFETCH(QStringList, fields);
        Window w;
        // The second of Astra's transponders is selected and not the first, so a list that falls
        // back to row 0 would be noticed.
        w.select({0}, {1}, {}, {});
        w.prompt.dialogActions.push_back([fields](QDialog& d) { return FillAndAccept(d, fields); });
        w.frame.action(command)->trigger();
        // Makes sure that the edit took effect. Had it been refused, the selection would have
        // survived for the wrong reason.
        QVERIFY(w.frame.document().isModified());
        QCOMPARE(SelectedRows(*w.view.tpList()), (std::vector<int>{1}));
        // Still the two transponders of Astra, so the list was neither emptied nor filled with
        // others.
        QCOMPARE(w.view.tpList()->model()->rowCount(), 2);
    }

    // After OK the values are tested in order; the first failure is told and the
    // dialog comes back with the values as entered; the next OK applies them.
    void retryLoop_data() {
        // "first" must fail with "message", "reshown" is the rejected entry as the user finds it
        // again, and "second" corrects only what was wrong. The values not repeated there have to
        // survive from the first showing.
        QTest::addColumn<int>("command");
        QTest::addColumn<QList<int>>("satRows");
        QTest::addColumn<QList<int>>("tpRows");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reshown");  // "field=text" as the second showing has it
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QString>("after");
        QTest::newRow("satellite name") << cmd::kSatAdd << QList<int>{} << QList<int>{} << QStringList{"nameEdit="}
                                        << "Satellite Name Invalid!" << "nameEdit=" << QStringList{"nameEdit=Thor"}
                                        << "sats=4 tps=3 tv=3 radio=1 fav1=2 fav3=0 shown=1 modified=1";
        // The second entry gives only a new frequency, so the transponder can be added only if the
        // symbol rate 27500 is still in its field.
        QTest::newRow("transponder frequency")
            << cmd::kTpAdd << QList<int>{1} << QList<int>{} << QStringList{"freqEdit=70000", "symbolRateEdit=27500"}
            << "Invalid Data! Check Frequency" << "freqEdit=70000" << QStringList{"freqEdit=10900"}
            << "sats=3 tps=4 tv=3 radio=1 fav1=2 fav3=0 shown=1 modified=1";
        // The frequency is valid here, so the test goes on to the symbol rate and the message
        // names that one.
        QTest::newRow("transponder symbol rate after frequency")
            << cmd::kTpEdit << QList<int>{0} << QList<int>{0} << QStringList{"freqEdit=11050", "symbolRateEdit=0"}
            << "Invalid Data! Check SymbolRate" << "freqEdit=11050" << QStringList{"symbolRateEdit=22000"}
            << "sats=3 tps=3 tv=3 radio=1 fav1=2 fav3=0 shown=1 modified=1";
        QTest::newRow("channel audio PID")
            << cmd::kChannelAdd << QList<int>{0} << QList<int>{0}
            << QStringList{"nameEdit=New", "videoPidEdit=100", "audioPidEdit=0", "pcrPidEdit=100"}
            << "Check Audio PID!!" << "audioPidEdit=0" << QStringList{"audioPidEdit=101"}
            << "sats=3 tps=3 tv=4 radio=1 fav1=2 fav3=0 shown=1 modified=1";
    }
    void retryLoop() {
        QFETCH(int, command);
        QFETCH(QList<int>, satRows);
        QFETCH(QList<int>, tpRows);
        QFETCH(QStringList, first);
        QFETCH(QString, message);
        QFETCH(QString, reshown);
        QFETCH(QStringList, second);
        QFETCH(QString, after);
        Window w;
        w.select(satRows, tpRows, {}, {});
        QString seen;
        w.prompt.dialogActions.push_back([first](QDialog& d) { return FillAndAccept(d, first); });
        // Reads the field before filling it in again, since FillAndAccept would overwrite the
        // rejected value. The captured references stay valid, as both functions run inside
        // trigger() below.
        w.prompt.dialogActions.push_back([&](QDialog& d) {
            const QString field = reshown.section(QLatin1Char('='), 0, 0);
            seen = field + QLatin1Char('=') + d.findChild<QLineEdit*>(field)->text();
            return FillAndAccept(d, second);
        });
        // One trigger covers both showings, because the command itself brings the dialog back
        // until the values pass or the user cancels.
        w.frame.action(command)->trigger();
        // Exactly one message, so the corrected values were accepted at once.
        QCOMPARE(w.prompt.messages.size(), 1);
        QCOMPARE(w.prompt.messages[0].text, message);
        QCOMPARE(w.prompt.messages[0].caption, QString("ERROR"));
        QCOMPARE(seen, reshown);
        // Both functions were used up: the dialog was shown twice and no less.
        QVERIFY(w.prompt.dialogActions.empty());
        QCOMPARE(w.state(), after);
        QCOMPARE(w.violation(), QString());
    }

    // The channel dialog: a failing value told and shown again, then applied; the
    // dialog is one object whose lock carries over to the next add, even from a
    // cancelled one.
    void retryLoopAndChannelDialogLife() {
        // Adds one channel with a correction on the way, then opens the dialog twice more to
        // follow the lock setting from one showing to the next.
        Window w;
        // No channel is selected, so the new one goes to the top of the TV list, where it is
        // looked up below.
        w.select({0}, {0}, {}, {});
        QStringList reshown;
        QDialog* first = nullptr;
        w.prompt.dialogActions.push_back([&](QDialog& d) {
            // The address is kept so that later showings can be compared with it.
            first = &d;
            d.findChild<QRadioButton*>("lockRadio")->click();
            return FillAndAccept(d, {"nameEdit=Locked", "videoPidEdit=0", "audioPidEdit=300", "pcrPidEdit=301"});
        });
        // The four fields are read before the correction, which changes only the video PID. A
        // different dialog would add an extra entry to the list and make the comparison below
        // fail.
        w.prompt.dialogActions.push_back([&](QDialog& d) {
            for (const char* name : {"nameEdit", "videoPidEdit", "audioPidEdit", "pcrPidEdit"})
                reshown << d.findChild<QLineEdit*>(name)->text();
            if (&d != first) reshown << "another dialog";
            return FillAndAccept(d, {"videoPidEdit=299"});
        });
        // Runs both functions above: the first OK fails on video PID 0, the second one succeeds.
        w.view.action(cmd::kCtxChannelAdd)->trigger();
        QCOMPARE(w.prompt.messages.size(), 1);
        QCOMPARE(w.prompt.messages[0].text, QString("Check Video PID!!"));
        QCOMPARE(w.prompt.messages[0].caption, QString("ERROR"));
        QCOMPARE(reshown, (QStringList{"Locked", "0", "300", "301"}));
        const Database& db = w.frame.document().database();
        // Goes through the table, as the new channel is first in the list but need not be first in
        // m_Service.
        const korvel::ServiceRecord& added = db.m_Service[db.m_ServiceTable[0].entry[0]];
        QCOMPARE(QString::fromStdString(korvel::NameText(added.name)), QString("Locked"));
        // The value of the second OK, while the name and the lock come from the first showing.
        QCOMPARE(int(added.videoPid), 299);
        QCOMPARE(int(added.parentalLock), 1);
        QVERIFY(w.frame.document().isModified());

        // The next add opens locked, in the same dialog; unlocked and cancelled, the
        // one after opens unlocked.
        QList<bool> lockedAtOpen;
        // Notes the lock as the dialog opens, before the functions below touch it. A failing
        // QCOMPARE in here leaves only the lambda, but the test is still marked as failed.
        const auto opened = [&](QDialog& d) {
            lockedAtOpen << d.findChild<QRadioButton*>("lockRadio")->isChecked();
            QCOMPARE(&d, static_cast<QDialog*>(&w.view.chEditDlg()));
        };
        // Opens locked from the channel added before, then unlocks and cancels. The cancelled
        // change has to carry over to the next showing.
        w.prompt.dialogActions.push_back([&](QDialog& d) {
            opened(d);
            d.findChild<QRadioButton*>("unlockRadio")->click();
            return int(QDialog::Rejected);
        });
        w.prompt.dialogActions.push_back([&](QDialog& d) {
            opened(d);
            return int(QDialog::Rejected);
        });
        // Each of the two triggers takes one of the functions, in the order they were added.
        w.view.action(cmd::kCtxChannelAdd)->trigger();
        w.view.action(cmd::kCtxChannelAdd)->trigger();
        QCOMPARE(lockedAtOpen, (QList<bool>{true, false}));
        QCOMPARE(first, static_cast<QDialog*>(&w.view.chEditDlg()));
        // Three channels of the fixture and the one that was accepted. The two cancelled dialogs
        // added nothing.
        QCOMPARE(db.m_ServiceTable[0].count, 4);
    }

private:
    // Gives the first of the two fields the dialog has, as "name=text", and an empty string if it
    // has neither. The name is tried before the frequency.
    static QString dialogShowsField(QDialog& d) {
        for (const char* name : {"nameEdit", "freqEdit"}) {
            if (auto* e = d.findChild<QLineEdit*>(name)) return QStringLiteral("%1=%2").arg(name, e->text());
        }
        return {};
    }
};

// A static object, so the class is registered before main starts and the test program needs no
// list of its classes. The moc file has to be included here because a class with Q_OBJECT is
// defined in this source file and not in a header.
static RegisterQtTest<InteractTest> g_Register;
#include "InteractTest.moc"
