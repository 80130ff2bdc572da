// SPDX-License-Identifier: GPL-3.0-or-later
// The window's reordering: dragging rows with the mouse, the find dialog, move-to
// and go-to through their dialogs, and the clipboard commands with the focus rule.
// Mouse events go through the window system, so the view's mouse capture routes them.
#define QTEST_QPA_MOUSE_HANDLING
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "ModelBuilder.h"
#include "QtTestRegistry.h"
#include "ScriptedPrompt.h"
#include "app/CMainFrame.h"
#include "core/Invariants.h"
#include "core/QndFile.h"
#include "dialogs/FineChDlg.h"
#include "document/CQuendroDoc.h"
#include "view/CQuendroView.h"
#include "view/ClipboardCommands.h"
#include "core/CommandIds.h"
#include "view/ListDragDrop.h"

using korvel::kListRadio;
using korvel::kListTv;
using korvel::test::AllFavNames;
using korvel::test::FavNames;
using korvel::test::ModelBuilder;
using korvel::test::Order;

using Rows = std::vector<int>;
using Names = std::vector<std::string>;
// QTest::addColumn and QFETCH pass values through QVariant, so a container used as a test column
// has to be known to the meta-type system. The aliases keep the commas and angle brackets of the
// template out of the macro.
Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(Names)

namespace {

// Takes the centre of the cell in column 0, in viewport coordinates. Mouse events must therefore
// be sent to the list's viewport, not to the list itself, or the header height would shift them.
// The row has to be scrolled into view.
QPoint RowPoint(const QTableView* list, int row) {
    return list->visualRect(list->model()->index(row, 0)).center();
}

// A point of the viewport below the last row.
QPoint BelowLastRow(const QTableView* list) {
    // An empty list has no last row to measure, so a fixed height near the top is used. Otherwise
    // the point is 5 pixels under the last row: with five rows of 20 pixels, the last starts at 80
    // and y is 80 + 20 + 5 = 105.
    const int rows = list->model()->rowCount();
    const int y = rows == 0 ? 5 : list->rowViewportPosition(rows - 1) + list->rowHeight(rows - 1) + 5;
    return {10, y};
}

// TV A B C D E, radio R S T; FAV 1: C A T; FAV 2: E B; FAV 3: A B C D E R.
// Satellites Astra (two transponders), Hotbird (one), Thor (three).
ModelBuilder TestModel() {
    // The base model brings the channels, Astra and the first two favourite tables. The calls
    // below append, so Hotbird and Thor become satellite rows 1 and 2. Favourite tables are
    // counted from 0: index 2 is FAV 3, and the five TV positions go in before the radio entry.
    ModelBuilder b = korvel::test::AbcdeModel();
    b.AddSat(13, "Hotbird", {10971});
    b.AddSat(1, "Thor", {10872, 11216, 12169}, 10600);
    for (int p = 0; p < 5; ++p) b.AddFav(2, kListTv, p);
    b.AddFav(2, kListRadio, 0);
    return b;
}

}  // namespace

// QtTest calls the private slots by itself: a slot ending in _data fills a table, and the slot of
// the same name runs once per table row. init() and cleanup() surround each of those runs, so no
// row sees the window, selection or clipboard of another. The helpers above the slots use QVERIFY,
// which on failure returns from the helper only; the calling test goes on, already marked as
// failed.
class ReorderGuiTest : public QObject {
    Q_OBJECT

    ScriptedPrompt m_prompt;
    // Declared after m_prompt, so it is destroyed first and the window never outlives the prompt
    // it was built with.
    std::unique_ptr<CMainFrame> m_frame;
    QTemporaryDir m_dir;

    // Looked up through the frame at each call, because init() replaces the frame between runs and
    // a stored reference would dangle.
    CQuendroView& view() { return m_frame->view(); }
    const korvel::Database& db() { return view().database(); }

    // Replaces the document's model and brings the lists up to date. The model is checked first,
    // so that a broken fixture is reported here and not as a fault of the operation under test.
    // Pending events are processed last, since the tests measure row positions right afterwards.
    void load(const korvel::Database& model) {
        QVERIFY(korvel::FindInvariantViolation(model).empty());
        m_frame->document().loadModel(model);
        view().refreshAll();
        QCoreApplication::processEvents();
    }

    // Presses on `fromRow`, moves far enough to start a drag and then to `to` in
    // `target`, checks the feedback there and releases.
    void drag(QTableView* source, int fromRow, QWidget* target, QPoint to, int expectedHighlight) {
        // Item views receive their mouse events on the viewport, and the positions from RowPoint
        // are relative to it.
        QWidget* from = source->viewport();
        const QPoint start = RowPoint(source, fromRow);
        // The caller has already selected the rows to be moved; the press lands on one of them, so
        // the whole selection is dragged.
        QTest::mousePress(from, Qt::LeftButton, {}, start);
        // Two pixels are too few to count as a drag. The next move goes 2 pixels beyond the
        // platform's start distance, so the pair of checks pins the threshold from both sides.
        QTest::mouseMove(from, start + QPoint(0, 2));
        QVERIFY(!view().isDragging());
        QTest::mouseMove(from, start + QPoint(QApplication::startDragDistance() + 2, 0));
        QVERIFY(view().isDragging());
        QCOMPARE(view().clipboardCommands().dragDrop().dragSource(), source);
        QVERIFY(view().clipboardCommands().dragDrop().dragImage() != nullptr);
        QTest::mouseMove(target, to);
        // The parent of a list's viewport is the list. For a target that is not inside a table the
        // cast gives null and the highlight check is left out.
        if (auto* list = qobject_cast<QTableView*>(target->parentWidget()))
            QCOMPARE(view().clipboardCommands().dragDrop().highlightedRow(list), expectedHighlight);
        QTest::mouseRelease(target, Qt::LeftButton, {}, to);
        QVERIFY(!view().isDragging());
        QVERIFY(view().clipboardCommands().dragDrop().dragImage() == nullptr);
        // After the release no list may keep a highlight, not just the target: the pointer can
        // have crossed others on its way.
        for (QTableView* list : {view().satList(), view().tpList(), view().channelList(), view().favList()})
            QCOMPARE(view().clipboardCommands().dragDrop().highlightedRow(list), ListDragDrop::kNoHighlight);
        QVERIFY(korvel::FindInvariantViolation(db()).empty());
    }

    // Runs the next modal dialog with `text` typed into its number field and confirmed.
    void answerNumber(const QString& text) {
        // Only queues the answer, so it has to be called before the action that opens the dialog.
        // The text is captured by value because the lambda runs after this function has returned.
        m_prompt.dialogActions.push_back([text](QDialog& dialog) {
            auto* edit = dialog.findChild<QLineEdit*>("numberEdit");
            // Without the number field the wrong dialog is open; rejecting it ends the modal loop,
            // so the test fails on its comparisons instead of hanging.
            if (!edit) return int(QDialog::Rejected);
            edit->setText(text);
            dialog.accept();
            // The dialog's own result is returned rather than a fixed Accepted, so a dialog that
            // overrides accept() and stays unaccepted is reported as such.
            return dialog.result();
        });
    }

private slots:
    // Runs before each test and each data row. The prompt is emptied first, so that messages and
    // queued answers from an earlier run cannot satisfy or upset this one.
    void init() {
        m_prompt = ScriptedPrompt{};
        m_frame = std::make_unique<CMainFrame>(m_prompt, CMainFrame::Options{false});
        m_frame->processCommandLine({});
        m_frame->resize(1000, 700);
        m_frame->show();
        // Mouse events travel through the window system here, so the window has to be on screen
        // before the first press. The fixed size set above keeps the rows used by the tests
        // visible.
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        // Loaded after the window is exposed, so the row geometry comes from the shown layout.
        load(*TestModel().db);
    }
    // Destroys the window before the next init() resets the prompt; otherwise the old window would
    // still exist while the prompt is replaced and the new window is built.
    void cleanup() { m_frame.reset(); }

    // The dragged rows are taken out and put back together in front of the aimed row. B and D onto
    // A gives B D A C E, and the selection follows them to rows 0 and 1.
    void dragChannelsWithinList_data() {
        QTest::addColumn<Rows>("selected");
        QTest::addColumn<int>("aimedRow");  // -1: below the last row
        QTest::addColumn<QString>("order");
        QTest::addColumn<Rows>("selection");
        QTest::addRow("B onto D") << Rows{1} << 3 << "ACBDE" << Rows{2};
        // Putting B in front of C would leave the order as it is, so a drop on the row directly
        // below moves B past it. Aiming at row 2 and at row 3 thus give the same ACBDE.
        QTest::addRow("B onto the row below it") << Rows{1} << 2 << "ACBDE" << Rows{2};
        QTest::addRow("D onto B") << Rows{3} << 1 << "ADBCE" << Rows{1};
        QTest::addRow("B and D onto A") << Rows{1, 3} << 0 << "BDACE" << Rows{0, 1};
        QTest::addRow("A and B onto E") << Rows{0, 1} << 4 << "CDABE" << Rows{2, 3};
        // Among channels the free space below the list is no target: the order and the selection
        // stay. In the favourite list the same drop moves the entries to the end.
        QTest::addRow("below the last row") << Rows{1} << -1 << "ABCDE" << Rows{1};
    }
    void dragChannelsWithinList() {
        QFETCH(Rows, selected);
        QFETCH(int, aimedRow);
        QFETCH(QString, order);
        QFETCH(Rows, selection);
        QTableView* list = view().channelList();
        // Favourites are built from channel positions, so a reorder has to adjust them. Comparing
        // the names before and after shows that each entry still means the same channel.
        const auto favsBefore = AllFavNames(db());
        SelectRows(*list, selected);
        const QPoint to = aimedRow < 0 ? BelowLastRow(list) : RowPoint(list, aimedRow);
        // Below the last row the highlight is expected on the whole list, which kAllRows stands
        // for, even though this drop moves nothing.
        drag(list, selected.front(), list->viewport(), to, aimedRow < 0 ? ListDragDrop::kAllRows : aimedRow);
        QCOMPARE(QString::fromStdString(Order(db(), kListTv)), order);
        QCOMPARE(SelectedRows(*view().channelList()), selection);
        // Column 1 shows the name. This reads the list's own model, so a database that changed
        // without the list being refreshed is caught: for ACBDE, row 2 must show B.
        QCOMPARE(list->model()->index(2, 1).data().toString(), order.mid(2, 1));
        QVERIFY(AllFavNames(db()) == favsBefore);
        // A reorder is a change like any other; a drop that moves nothing is none.
        QCOMPARE(m_frame->document().isModified(), order != "ABCDE");
    }

    // Keys wait for the drop: Delete, a clipboard key or an arrow pressed while rows
    // are dragged changes neither the model nor the rows the drop moves.
    void keysDuringDragDoNothing_data() {
        // Key and modifier are stored as int, which QtTest can hold without further declaration,
        // and cast back when the key is sent.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier);
        QTest::addRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier);
        QTest::addRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier);
    }
    void keysDuringDragDoNothing() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QTableView* list = view().channelList();
        // The list gets the focus first, so that a key without effect is due to the drag and not
        // to the focus being elsewhere.
        list->setFocus(Qt::OtherFocusReason);
        SelectRows(*list, {1});
        const QPoint start = RowPoint(list, 1);
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(list->viewport(), start + QPoint(QApplication::startDragDistance() + 2, 0));
        QVERIFY(view().isDragging());
        // Sent with the mouse button still down. Ctrl+X and Delete would take B out of the list,
        // and Down would move the selection to C; the drop would then move the wrong row or none.
        QTest::keyClick(list, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QString::fromStdString(Order(db(), kListTv)), QString("ABCDE"));
        QCOMPARE(SelectedRows(*list), Rows{1});
        // An edit that was made and reverted would leave the order intact but show up in the undo
        // history, so that is checked as well.
        QVERIFY(!m_frame->document().canUndo());
        QVERIFY(view().isDragging());
        const QPoint to = RowPoint(list, 3);
        QTest::mouseMove(list->viewport(), to);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, to);
        QVERIFY(!view().isDragging());
        // B, the row dragged, went onto D.
        QCOMPARE(QString::fromStdString(Order(db(), kListTv)), QString("ACBDE"));
        QCOMPARE(SelectedRows(*list), Rows{2});
        QCOMPARE(m_frame->document().undoLabel(), QString("Drag channels"));
        // After the drop the keys act again.
        QTest::keyClick(list, Qt::Key_Delete);
        // B is still selected at row 2 after the drop, so Delete takes it out of ACBDE. This
        // proves that the block on the keys ends with the drag.
        QCOMPARE(QString::fromStdString(Order(db(), kListTv)), QString("ACDE"));
    }

    // FAV 1 starts as C A T, and B and D are dragged together. They go in front of the aimed
    // entry, so aiming at A gives C B D A T; below the last row they are appended.
    void dragChannelsOntoFav_data() {
        QTest::addColumn<int>("favTable");
        QTest::addColumn<int>("aimedRow");  // -1: below the last row
        QTest::addColumn<Names>("entries");
        QTest::addRow("onto row 1") << 0 << 1 << Names{"tv:C", "tv:B", "tv:D", "tv:A", "radio:T"};
        QTest::addRow("below the last row") << 0 << -1 << Names{"tv:C", "tv:A", "radio:T", "tv:B", "tv:D"};
        // FAV 2 holds E B. B is already a member and is not entered twice, nor is it moved; only D
        // goes in, in front of E.
        QTest::addRow("member skipped") << 1 << 0 << Names{"tv:D", "tv:E", "tv:B"};
        // Table index 3 has no entries in the test model, so the only place to aim at is the free
        // area, and the drop creates the first two.
        QTest::addRow("empty table") << 3 << -1 << Names{"tv:B", "tv:D"};
    }
    void dragChannelsOntoFav() {
        QFETCH(int, favTable);
        QFETCH(int, aimedRow);
        QFETCH(Names, entries);
        // The table has to be shown before the target is computed, because the row positions
        // depend on how many entries the list holds.
        view().ShowFav(favTable);
        QTableView* fav = view().favList();
        SelectRows(*view().channelList(), {1, 3});
        const QPoint to = aimedRow < 0 ? BelowLastRow(fav) : RowPoint(fav, aimedRow);
        drag(view().channelList(), 1, fav->viewport(), to, aimedRow < 0 ? ListDragDrop::kAllRows : aimedRow);
        QCOMPARE(FavNames(db(), favTable), entries);
        QCOMPARE(fav->model()->rowCount(), int(entries.size()));
        // Dragging into favourites copies: the channel list keeps its order and its selection.
        QCOMPARE(QString::fromStdString(Order(db(), kListTv)), QStringLiteral("ABCDE"));
        QCOMPARE(SelectedRows(*view().channelList()), (Rows{1, 3}));
    }

    // FAV 3 holds A B C D E R. Dragged down, entries land behind the aimed one; dragged up, in
    // front of it. B onto D gives A C D B E R, while D and E onto B gives A D E B C R. The channel
    // list differs: there a row dragged down onto D ends in front of it.
    void dragFavEntriesWithinList_data() {
        QTest::addColumn<Rows>("selected");
        QTest::addColumn<int>("aimedRow");
        QTest::addColumn<QString>("order");
        QTest::addColumn<Rows>("selection");
        QTest::addRow("B onto D") << Rows{1} << 3 << "ACDBER" << Rows{3};
        QTest::addRow("B and C onto E") << Rows{1, 2} << 4 << "ADEBCR" << Rows{3, 4};
        QTest::addRow("D and E onto B") << Rows{3, 4} << 1 << "ADEBCR" << Rows{1, 2};
        // The free area below the list means the end, so B goes behind R and is selected at row 5.
        QTest::addRow("below the last row") << Rows{1} << -1 << "ACDERB" << Rows{5};
    }
    void dragFavEntriesWithinList() {
        QFETCH(Rows, selected);
        QFETCH(int, aimedRow);
        QFETCH(QString, order);
        QFETCH(Rows, selection);
        view().ShowFav(2);
        QTableView* fav = view().favList();
        SelectRows(*fav, selected);
        const QPoint to = aimedRow < 0 ? BelowLastRow(fav) : RowPoint(fav, aimedRow);
        drag(fav, selected.front(), fav->viewport(), to, aimedRow < 0 ? ListDragDrop::kAllRows : aimedRow);
        QString names;
        // The names carry their list as a prefix, such as "tv:B" or "radio:R". Only the part after
        // the colon is kept, so the whole table can be compared as one short string.
        for (const std::string& n : FavNames(db(), 2)) names += QString::fromStdString(n.substr(n.find(':') + 1));
        QCOMPARE(names, order);
        QCOMPARE(SelectedRows(*view().favList()), selection);
        // The first moved row is read from the list's model too, to show that the display was
        // refreshed and not just the database.
        QCOMPARE(fav->model()->index(selection.front(), 1).data().toString(), order.mid(selection.front(), 1));
    }

    // The satellite moves with its antenna settings and keeps its transponders; while
    // it is dragged, the transponder list stays as it was whatever the selection does.
    void dragSatelliteKeepsTransponders() {
        QTableView* sats = view().satList();
        QTableView* tps = view().tpList();
        SelectRows(*sats, {0});
        // Reads the transponders as the list shows them, not from the database, because the test
        // is about what stays on screen during the drag.
        const auto tpRows = [tps] {
            QStringList rows;
            for (int r = 0; r < tps->model()->rowCount(); ++r) rows << tps->model()->index(r, 0).data().toString();
            return rows;
        };
        const QStringList astraTps = tpRows();
        QCOMPARE(astraTps.size(), 2);
        // A copy on purpose: the drop rearranges the antenna array, and a reference to slot 0
        // would show Hotbird's settings afterwards.
        const korvel::AntennaRecord astraAntenna = db().m_Antenna[0];

        const QPoint start = RowPoint(sats, 0);
        QTest::mousePress(sats->viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(sats->viewport(), start + QPoint(QApplication::startDragDistance() + 2, 0));
        QVERIFY(view().isDragging());
        QTest::mouseMove(sats->viewport(), RowPoint(sats, 1));
        QCOMPARE(tpRows(), astraTps);
        // Selecting Thor would normally fill the list with its three transponders. During the drag
        // it must keep Astra's two.
        SelectRows(*sats, {2});
        QCOMPARE(tpRows(), astraTps);
        // Puts the selection back on Astra, so that the drop below moves the satellite the drag
        // began with.
        SelectRows(*sats, {0});
        // The highlight goes with the pointer: entering another list marks the row there and
        // clears the mark in the list just left.
        QTest::mouseMove(tps->viewport(), RowPoint(tps, 0));
        QCOMPARE(view().clipboardCommands().dragDrop().highlightedRow(tps), 0);
        QCOMPARE(view().clipboardCommands().dragDrop().highlightedRow(sats), ListDragDrop::kNoHighlight);
        QTest::mouseMove(sats->viewport(), RowPoint(sats, 2));
        QCOMPARE(tpRows(), astraTps);
        QTest::mouseRelease(sats->viewport(), Qt::LeftButton, {}, RowPoint(sats, 2));
        QVERIFY(!view().isDragging());

        // Dropped on row 2, Astra lands behind Thor, and Hotbird moves up to row 0.
        QCOMPARE(sats->model()->index(2, 0).data().toString(), QStringLiteral("Astra"));
        QCOMPARE(sats->model()->index(0, 0).data().toString(), QStringLiteral("Hotbird"));
        QCOMPARE(SelectedRows(*view().satList()), (Rows{2}));
        // The antenna settings are kept in an array parallel to the satellites, so they have to
        // move from slot 0 to slot 2 along with Astra.
        QCOMPARE(db().m_Antenna[2].diseqcPort, astraAntenna.diseqcPort);
        QCOMPARE(db().m_Antenna[2].satId, astraAntenna.satId);
        QCOMPARE(tpRows(), astraTps);
        QVERIFY(korvel::FindInvariantViolation(db()).empty());
    }

    // Dropping two satellites selects them one by one from the top: the transponder
    // list follows the first of them, not the index it showed before the drop.
    void dragTwoSatellitesShowsTheFirstOnesTransponders() {
        QTableView* sats = view().satList();
        QTableView* tps = view().tpList();
        const auto tpRows = [tps] {
            QStringList rows;
            for (int r = 0; r < tps->model()->rowCount(); ++r) rows << tps->model()->index(r, 0).data().toString();
            return rows;
        };
        SelectRows(*sats, {0});
        const QStringList astraTps = tpRows();
        QCOMPARE(astraTps.size(), 2);
        // Thor is selected alone first, so that its three transponders are still shown when Astra
        // joins the selection. If Astra's two were shown already, the final check could not tell
        // an updated list from one left as it was.
        SelectRows(*sats, {2});
        SelectRows(*sats, {0, 2});
        QCOMPARE(tpRows().size(), 3);

        // Astra goes behind Hotbird while Thor stays last, so the dropped pair ends up in rows 1
        // and 2. Row 2 is still Thor; a list that kept its old index would go on showing three
        // transponders.
        drag(sats, 0, sats->viewport(), RowPoint(sats, 1), 1);

        QCOMPARE(sats->model()->index(0, 0).data().toString(), QStringLiteral("Hotbird"));
        QCOMPARE(sats->model()->index(1, 0).data().toString(), QStringLiteral("Astra"));
        QCOMPARE(SelectedRows(*view().satList()), (Rows{1, 2}));
        QCOMPARE(tpRows(), astraTps);
    }

    // A drop onto a pair without an operation, or outside the lists, changes nothing.
    void dropWithoutOperation_data() {
        // The strings are object names, resolved with findChild; "header" is the exception and
        // stands for the header of the channel list.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addRow("channel onto satellites") << "channelList" << "satList";
        QTest::addRow("channel onto transponders") << "channelList" << "tpList";
        QTest::addRow("channel onto a header") << "channelList" << "header";
        QTest::addRow("channel onto the selector") << "channelList" << "listCombo";
        QTest::addRow("favourite onto channels") << "favList" << "channelList";
        QTest::addRow("satellite onto channels") << "satList" << "channelList";
        QTest::addRow("satellite onto favourites") << "satList" << "favList";
    }
    void dropWithoutOperation() {
        QFETCH(QString, source);
        QFETCH(QString, target);
        // The transponder list shows the selected satellite's entries, so without this it would
        // have no row 0 to aim at when it is the target.
        SelectRows(*view().satList(), {0});
        QTableView* from = view().findChild<QTableView*>(source);
        QVERIFY(from);
        SelectRows(*from, {1});
        QWidget* to = nullptr;
        QPoint at;
        // The header and the selector are not list viewports and have no rows to aim at, so the
        // pointer goes to the middle of the widget.
        if (target == "header") {
            to = view().channelList()->horizontalHeader();
            at = to->rect().center();
        } else if (target == "listCombo") {
            to = view().listCombo();
            at = to->rect().center();
        } else {
            auto* list = view().findChild<QTableView*>(target);
            to = list->viewport();
            at = RowPoint(list, 0);
        }
        // The encoded image covers the database as it would be stored, so one comparison finds a
        // change in channels, favourites, satellites or transponders alike.
        const auto before = korvel::test::EncodedImage(db());
        const QPoint start = RowPoint(from, 1);
        QTest::mousePress(from->viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(from->viewport(), start + QPoint(QApplication::startDragDistance() + 2, 0));
        QTest::mouseMove(to, at);
        QTest::mouseRelease(to, Qt::LeftButton, {}, at);
        // A drop without an operation must still end the drag; otherwise the view would stay in
        // drag mode with the button up.
        QVERIFY(!view().isDragging());
        QVERIFY(korvel::test::EncodedImage(db()) == before);
        QCOMPARE(SelectedRows(*from), (Rows{1}));
    }

    // Two presses that must not start a drag, however far the mouse goes: one on a transponder
    // row, one in the channel list's free area where there is no row to take along. Each is
    // released again so the button is not left down for the next step.
    void noDragFromTranspondersOrWithoutRow() {
        SelectRows(*view().satList(), {0});
        QTableView* tps = view().tpList();
        const QPoint start = RowPoint(tps, 0);
        QTest::mousePress(tps->viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(tps->viewport(), start + QPoint(0, 30));
        QVERIFY(!view().isDragging());
        QTest::mouseRelease(tps->viewport(), Qt::LeftButton, {}, start + QPoint(0, 30));

        QTableView* channels = view().channelList();
        const QPoint empty = BelowLastRow(channels);
        QTest::mousePress(channels->viewport(), Qt::LeftButton, {}, empty);
        QTest::mouseMove(channels->viewport(), empty + QPoint(0, 40));
        QVERIFY(!view().isDragging());
        QTest::mouseRelease(channels->viewport(), Qt::LeftButton, {}, empty + QPoint(0, 40));
    }

    void dragImage_data() {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<int>("maxRows");  // height limit in rows
        QTest::addColumn<int>("shownRows");
        QTest::addRow("one row") << Rows{2} << 10 << 1;
        QTest::addRow("rows apart") << Rows{0, 2, 4} << 10 << 3;
        // Five rows are selected but the limit is two row heights, so the image ends after the
        // second row.
        QTest::addRow("cut at the limit") << Rows{0, 1, 2, 3, 4} << 2 << 2;
        QTest::addRow("nothing selected") << Rows{} << 10 << 0;
    }
    void dragImage() {
        QFETCH(Rows, rows);
        QFETCH(int, maxRows);
        QFETCH(int, shownRows);
        const QTableView* list = view().channelList();
        // One row's height serves as the unit for both the limit and the expected size, so the
        // test does not depend on font or style. It relies on the rows being equally high.
        const int h = list->rowHeight(0);
        const QPixmap image = BuildDragImage(*list, rows, maxRows * h);
        // Without rows there is nothing to draw and the result is a null pixmap; returning here
        // keeps the pixel check away from an image without pixels.
        if (shownRows == 0) {
            QVERIFY(image.isNull());
            return;
        }
        QCOMPARE(image.height(), shownRows * h);
        QVERIFY(image.width() >= list->viewport()->width());
        // Samples the top right corner, so the row colour has to reach the full width and not stop
        // at the last text.
        QCOMPARE(image.toImage().pixelColor(image.width() - 1, 0), QColor(255, 255, 20));
    }

    // The typed number counts from 1. Moving up, the block starts at that number; moving down, it
    // ends there: A and B to 4 gives C D A B E, with B in fourth place. Afterwards just the row
    // with the typed number is selected, not the whole block.
    void moveToThroughDialog_data() {
        QTest::addColumn<Rows>("selected");
        QTest::addColumn<QString>("typed");  // empty: Exit
        QTest::addColumn<QString>("order");
        QTest::addColumn<Rows>("selection");
        QTest::addRow("C to 1") << Rows{2} << "1" << "CABDE" << Rows{0};
        QTest::addRow("A and B to 4") << Rows{0, 1} << "4" << "CDABE" << Rows{3};
        QTest::addRow("D and E to 1") << Rows{3, 4} << "1" << "DEABC" << Rows{0};
        QTest::addRow("to the last number") << Rows{0} << "5" << "BCDEA" << Rows{4};
        // The list has five channels, so 6 is refused without a message; order and selection stay.
        QTest::addRow("beyond the last") << Rows{0} << "6" << "ABCDE" << Rows{0};
        // With nothing to move, the command only selects the typed row, here 2, which is row index
        // 1.
        QTest::addRow("nothing selected") << Rows{} << "2" << "ABCDE" << Rows{1};
        QTest::addRow("exit") << Rows{2} << "" << "ABCDE" << Rows{2};
    }
    void moveToThroughDialog() {
        QFETCH(Rows, selected);
        QFETCH(QString, typed);
        QFETCH(QString, order);
        QFETCH(Rows, selection);
        const auto favsBefore = AllFavNames(db());
        SelectRows(*view().channelList(), selected);
        // For the exit case no answer is queued, so nothing is typed or confirmed in the dialog.
        if (!typed.isEmpty()) answerNumber(typed);
        view().action(cmd::kCtxChannelMoveTo)->trigger();
        QCOMPARE(QString::fromStdString(Order(db(), kListTv)), order);
        QCOMPARE(SelectedRows(*view().channelList()), selection);
        QCOMPARE(view().channelList()->model()->index(0, 1).data().toString(), order.left(1));
        QVERIFY(AllFavNames(db()) == favsBefore);
        QVERIFY(m_prompt.messages.isEmpty());
    }

    // Typed numbers count from 1 within the current list: 5 selects row 4 of the five TV channels.
    // The limit is the length of the list shown, so 4 is already too much for the three radio
    // channels and leaves the selection alone.
    void goToThroughDialog_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<Rows>("selected");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Rows>("selection");
        QTest::addRow("last line") << kListTv << Rows{0, 1} << "5" << Rows{4};
        QTest::addRow("after the last") << kListTv << Rows{0, 1} << "6" << Rows{0, 1};
        QTest::addRow("radio list") << kListRadio << Rows{} << "3" << Rows{2};
        QTest::addRow("radio, beyond it") << kListRadio << Rows{} << "4" << Rows{};
    }
    void goToThroughDialog() {
        QFETCH(int, list);
        QFETCH(Rows, selected);
        QFETCH(QString, typed);
        QFETCH(Rows, selection);
        view().setCurList(list);
        SelectRows(*view().channelList(), selected);
        answerNumber(typed);
        view().action(cmd::kChannelGoTo)->trigger();
        QCOMPARE(SelectedRows(*view().channelList()), selection);
        // Selection and current row are separate in Qt. The current row has to move as well, or
        // the arrow keys would go on from the old place.
        if (selection.size() == 1)
            QCOMPARE(view().channelList()->currentIndex().row(), selection.front());
    }

    // Next and Prev step through the matches from the selection, without wrapping;
    // a miss shows "Not Found" and keeps the selection.
    void findSteps_data() {
        // The model built in the test has AB1, News, xaby, Cabaret and Sport, so "ab" matches rows
        // 0, 2 and 3, in either case and anywhere in the name. After a miss the search goes on
        // from the kept selection: NNNNP finds 0, 2 and 3, misses, and then steps back from 3 to
        // 2.
        QTest::addColumn<Rows>("selected");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("presses");  // N = Next, P = Prev
        QTest::addColumn<Rows>("found");       // row selected after each press; -1 = "Not Found"
        QTest::addRow("forward to the end") << Rows{} << "ab" << "NNNNP" << Rows{0, 2, 3, -1, 2};
        QTest::addRow("backward to the top") << Rows{4} << "AB" << "PPPPN" << Rows{3, 2, 0, -1, 2};
        QTest::addRow("starts after the selection") << Rows{2} << "ab" << "N" << Rows{3};
        // Without a selection, Next begins at the top, but Prev has nothing above it to search and
        // misses at once.
        QTest::addRow("prev without selection") << Rows{} << "ab" << "P" << Rows{-1};
        QTest::addRow("prev from row 0") << Rows{0} << "ab" << "P" << Rows{-1};
        // The euro sign is not in Latin-1 and in none of the names; the search has to end as an
        // ordinary miss.
        QTest::addRow("beyond Latin-1") << Rows{} << QString::fromUtf8("\u20ac") << "N" << Rows{-1};
    }
    void findSteps() {
        QFETCH(Rows, selected);
        QFETCH(QString, text);
        QFETCH(QString, presses);
        QFETCH(Rows, found);
        ModelBuilder b;
        b.AddSat(3, "Astra", {11778});
        const int tp = b.AddTuning(11778, 27500, false, 3);
        for (const char* name : {"AB1", "News", "xaby", "Cabaret", "Sport"}) b.AddChannel(kListTv, name, tp);
        load(*b.db);
        SelectRows(*view().channelList(), selected);

        view().action(cmd::kCtxChannelFind)->trigger();
        // The find dialog is not modal: the action returns while it stays open, so the test can
        // press its buttons directly instead of queueing an answer.
        CFineChDlg* dialog = view().clipboardCommands().findDialog();
        QVERIFY(dialog);
        dialog->findChild<QLineEdit*>("searchEdit")->setText(text);
        // Carried from press to press, because a miss must leave the row found before it selected.
        Rows expectedSelection = selected;
        for (int i = 0; i < presses.size(); ++i) {
            const qsizetype shownBefore = m_prompt.messages.size();
            const char* button = presses[i] == QLatin1Char('N') ? "nextButton" : "prevButton";
            QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
            if (found[i] < 0) {
                QCOMPARE(m_prompt.messages.size(), shownBefore + 1);
                QCOMPARE(m_prompt.messages.last().text, QStringLiteral("Not Found"));
                QCOMPARE(m_prompt.messages.last().caption, QStringLiteral("Quendro"));
            } else {
                QCOMPARE(m_prompt.messages.size(), shownBefore);
                expectedSelection = {found[i]};
                // The focus inside the window changes at once, but the application's focus depends
                // on the window system activating the window. The second check therefore retries
                // for a while.
                QCOMPARE(view().window()->focusWidget(), static_cast<QWidget*>(view().channelList()));
                // The keyboard goes to the found channel, not to the search box.
                QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view().channelList()));
            }
            QCOMPARE(SelectedRows(*view().channelList()), expectedSelection);
        }
    }

    void findDialogOnePerView() {
        view().action(cmd::kChannelFind)->trigger();
        // A QPointer turns null when the dialog is deleted, which lets the test watch for that
        // without touching a dead object.
        QPointer<CFineChDlg> first = view().clipboardCommands().findDialog();
        QVERIFY(first);
        QLineEdit* edit = first->findChild<QLineEdit*>("searchEdit");
        edit->setText("C");
        // Opening again through the other menu's command must bring back the same dialog with its
        // text, not a second one or an emptied one.
        view().action(cmd::kCtxChannelFind)->trigger();
        QCOMPARE(view().clipboardCommands().findDialog(), first.data());
        QCOMPARE(view().findChildren<CFineChDlg*>().size(), 1);
        QCOMPARE(edit->text(), QStringLiteral("C"));

        // One search per press after the second opening.
        QTest::mouseClick(first->findChild<QPushButton*>("nextButton"), Qt::LeftButton);
        QCOMPARE(SelectedRows(*view().channelList()), (Rows{2}));
        // No channel contains Q, so a press gives one message. Had the second opening connected
        // the buttons again, the search would run twice and show two.
        edit->setText("Q");
        QTest::mouseClick(first->findChild<QPushButton*>("nextButton"), Qt::LeftButton);
        QCOMPARE(m_prompt.messages.size(), 1);

        QTest::mouseClick(first->findChild<QPushButton*>("exitButton"), Qt::LeftButton);
        // Retried because the dialog may be deleted only when control returns to the event loop,
        // after the click has been handled.
        QTRY_VERIFY(first.isNull());
        QVERIFY(view().clipboardCommands().findDialog() == nullptr);
        // After the close a new dialog is made, and it starts with an empty search text rather
        // than the last one.
        view().action(cmd::kChannelFind)->trigger();
        QVERIFY(view().clipboardCommands().findDialog() != nullptr);
        QVERIFY(view().clipboardCommands().findDialog()->findChild<QLineEdit*>("searchEdit")->text().isEmpty());
    }

    // The clipboard commands work on the list with the keyboard focus, whichever menu sent them.
    void clipboardFocusRule_data() {
        // The command names one menu and the focus another list; the counts follow the focus. Two
        // channels or one favourite entry are copied, matching the selections made in the test,
        // and nothing when the focus is on a widget without a clipboard.
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("channels");  // copied channels afterwards
        QTest::addColumn<int>("entries");   // copied favourite entries afterwards
        QTest::addRow("satellites") << "satList" << cmd::kCtxChannelCopy << 0 << 0;
        QTest::addRow("transponders") << "tpList" << cmd::kCtxChannelCopy << 0 << 0;
        QTest::addRow("selector") << "listCombo" << cmd::kCtxFavCopy << 0 << 0;
        QTest::addRow("channels") << "channelList" << cmd::kCtxChannelCopy << 2 << 0;
        QTest::addRow("channels, Fav menu") << "channelList" << cmd::kCtxFavCopy << 2 << 0;
        QTest::addRow("favourites, Channel menu") << "favList" << cmd::kCtxChannelCopy << 0 << 1;
        QTest::addRow("cut, satellites") << "satList" << cmd::kCtxChannelCut << 0 << 0;
        QTest::addRow("paste, transponders") << "tpList" << cmd::kCtxChannelPaste << 0 << 0;
    }
    void clipboardFocusRule() {
        QFETCH(QString, focus);
        QFETCH(int, command);
        QFETCH(int, channels);
        QFETCH(int, entries);
        // Each list gets a selection, so that an empty clipboard can only come from the focus rule
        // and not from a lack of rows to copy.
        SelectRows(*view().satList(), {0});
        SelectRows(*view().tpList(), {0});
        SelectRows(*view().channelList(), {0, 3});
        SelectRows(*view().favList(), {1});
        const auto before = korvel::test::EncodedImage(db());
        auto* widget = view().findChild<QWidget*>(focus);
        QVERIFY(widget);
        widget->setFocus(Qt::OtherFocusReason);
        view().action(command)->trigger();
        QCOMPARE(int(view().clipboardCommands().clipboard().channels.records.size()), channels);
        QCOMPARE(int(view().clipboardCommands().clipboard().favourites.entries.size()), entries);
        // Holds for the cut and paste rows as well: with the focus on satellites or transponders
        // they change nothing and show no message.
        QVERIFY(korvel::test::EncodedImage(db()) == before);
        QVERIFY(m_prompt.messages.isEmpty());
    }

    // Ctrl+C, Ctrl+X and Ctrl+V typed in a list reach the same commands and the same focus rule.
    void clipboardKeys_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("cutOrder");  // TV order after Ctrl+C, Ctrl+X
        QTest::addColumn<Names>("cutFav");      // FAV 1 then
        QTest::addColumn<QString>("order");     // and after Ctrl+V
        QTest::addColumn<Names>("fav");
        // FAV 1 as the model builds it. B, the channel cut in this test, is not in it, so the
        // table stays the same in the channel row too.
        const Names fav1{"tv:C", "tv:A", "radio:T"};
        QTest::addRow("satellites") << "satList" << "ABCDE" << fav1 << "ABCDE" << fav1;
        QTest::addRow("transponders") << "tpList" << "ABCDE" << fav1 << "ABCDE" << fav1;
        QTest::addRow("channels") << "channelList" << "ACDE" << fav1 << "ABCDE" << fav1;
        // The cut takes A out of C A T. The paste puts it back at the top and not in its old
        // place, hence A C T.
        QTest::addRow("favourites") << "favList" << "ABCDE" << Names{"tv:C", "radio:T"} << "ABCDE"
                                    << Names{"tv:A", "tv:C", "radio:T"};
    }
    void clipboardKeys() {
        QFETCH(QString, focus);
        QFETCH(QString, cutOrder);
        QFETCH(Names, cutFav);
        QFETCH(QString, order);
        QFETCH(Names, fav);
        SelectRows(*view().satList(), {0});
        SelectRows(*view().channelList(), {1});
        SelectRows(*view().favList(), {1});
        auto* widget = view().findChild<QWidget*>(focus);
        widget->setFocus(Qt::OtherFocusReason);
        // Copy comes first and cut second, both on the same row, so the clipboard holds that row
        // whichever of the two filled it last.
        QTest::keyClick(widget, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(widget, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(QString::fromStdString(Order(db(), kListTv)), cutOrder);
        QCOMPARE(FavNames(db(), 0), cutFav);
        QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(QString::fromStdString(Order(db(), kListTv)), order);
        QCOMPARE(FavNames(db(), 0), fav);
        QCOMPARE(view().favList()->model()->rowCount(), int(fav.size()));
        QVERIFY(korvel::FindInvariantViolation(db()).empty());
    }

    void cutAndPasteChannels() {
        QTableView* list = view().channelList();
        list->setFocus(Qt::OtherFocusReason);
        SelectRows(*list, {0, 1});
        view().action(cmd::kCtxChannelCut)->trigger();
        QCOMPARE(QString::fromStdString(Order(db(), kListTv)), QStringLiteral("CDE"));
        QCOMPARE(list->model()->rowCount(), 3);
        QVERIFY(m_frame->document().isModified());

        // The selected row marks the place: E is at row 2 of C D E, so A and B go in front of it
        // and are selected at rows 2 and 3.
        SelectRows(*list, {2});
        view().action(cmd::kCtxChannelPaste)->trigger();
        QCOMPARE(QString::fromStdString(Order(db(), kListTv)), QStringLiteral("CDABE"));
        QCOMPARE(SelectedRows(*view().channelList()), (Rows{2, 3}));
        QCOMPARE(list->model()->index(3, 1).data().toString(), QStringLiteral("B"));
        // Cutting A removed it from FAV 1 and pasting it does not bring the entry back. C stays in
        // the table although its position in the channel list has changed.
        QCOMPARE(FavNames(db(), 0), (Names{"tv:C", "radio:T"}));
        QVERIFY(korvel::FindInvariantViolation(db()).empty());
    }

    void cutAndPasteFavEntries() {
        view().ShowFav(2);
        QTableView* fav = view().favList();
        fav->setFocus(Qt::OtherFocusReason);
        SelectRows(*fav, {0, 1});
        view().action(cmd::kCtxFavCut)->trigger();
        QCOMPARE(FavNames(db(), 2), (Names{"tv:C", "tv:D", "tv:E", "radio:R"}));
        // Row 3 is now R, the last entry; A and B go in front of it, in the order they were cut.
        SelectRows(*fav, {3});
        view().action(cmd::kCtxFavPaste)->trigger();
        QCOMPARE(FavNames(db(), 2), (Names{"tv:C", "tv:D", "tv:E", "tv:A", "tv:B", "radio:R"}));
        QCOMPARE(fav->model()->rowCount(), 6);
        QVERIFY(korvel::FindInvariantViolation(db()).empty());
    }

    // Both clipboards outlive the document: New, then Open of another file.
    void clipboardsSurviveNewAndOpen() {
        QTableView* list = view().channelList();
        list->setFocus(Qt::OtherFocusReason);
        SelectRows(*list, {1, 3});
        view().action(cmd::kCtxChannelCopy)->trigger();
        // The focus has to change between the two copies, because it decides which of the two
        // clipboards is filled.
        view().favList()->setFocus(Qt::OtherFocusReason);
        SelectRows(*view().favList(), {0});
        view().action(cmd::kCtxFavCopy)->trigger();

        // Copying has not changed the document, so no answer needs to be queued for New.
        m_frame->onFileNew();
        QCOMPARE(db().m_nServiceCount, 0);
        QCOMPARE(int(view().clipboardCommands().clipboard().channels.records.size()), 2);
        QCOMPARE(int(view().clipboardCommands().clipboard().favourites.entries.size()), 1);
        list->setFocus(Qt::OtherFocusReason);
        view().action(cmd::kCtxChannelPaste)->trigger();
        QCOMPARE(QString::fromStdString(Order(db(), kListTv)), QStringLiteral("BD"));
        // The new document has no tuning data of its own. B and D share one record, which the
        // paste has to bring along once, not once per channel.
        QCOMPARE(db().m_nServiceTpCount, 1);

        ModelBuilder other;
        other.AddSat(5, "Eutelsat", {12345});
        const int tp = other.AddTuning(12345, 22000, true, 5);
        other.AddChannels(kListTv, "XY", tp);
        const QString path = m_dir.filePath("other.qnd");
        // An empty result from WriteQndFile means success.
        QVERIFY(korvel::WriteQndFile(path.toStdString(), korvel::test::EncodedImage(*other.db)).empty());
        // The paste has changed the document, so opening another file asks first. The answer has
        // to be queued before the call, because the question comes up inside it.
        m_prompt.answers.push_back(UserPrompt::Answer::No);
        QVERIFY(m_frame->openDocumentFile(path));
        QCOMPARE(QString::fromStdString(Order(db(), kListTv)), QStringLiteral("XY"));
        list->setFocus(Qt::OtherFocusReason);
        view().action(cmd::kCtxChannelPaste)->trigger();
        // Nothing is selected in the freshly opened list, and the channels are added at its end,
        // at rows 2 and 3.
        QCOMPARE(QString::fromStdString(Order(db(), kListTv)), QStringLiteral("XYBD"));
        // One tuning record from the opened file and one that came with the pasted channels; the
        // two differ, so they are not merged.
        QCOMPARE(db().m_nServiceTpCount, 2);
        QCOMPARE(SelectedRows(*view().channelList()), (Rows{2, 3}));
        QVERIFY(korvel::FindInvariantViolation(db()).empty());
    }
};

// Built during static initialisation, so the class is registered without being named in a main
// function.
static RegisterQtTest<ReorderGuiTest> g_Register;

#include "ReorderGuiTest.moc"
