// SPDX-License-Identifier: GPL-3.0-or-later
// The main view: layout, row contents, colours and the lists following the selectors.
#include <QAction>
#include <QSignalSpy>
#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "GuiFixtures.h"
#include "QtTestRegistry.h"
#include "RandomModel.h"
#include "ScriptedPrompt.h"
#include "app/CMainFrame.h"
#include "core/ChannelText.h"
#include "core/DemoModel.h"
#include "core/Invariants.h"
#include "document/CQuendroDoc.h"
#include "view/CQuendroView.h"
#include "view/ClipboardCommands.h"
#include "core/CommandIds.h"
#include "view/ListDragDrop.h"
#include "view/ViewLayout.h"

namespace {

// Reads the text through the model, not from the painted table, so a check holds whether or not
// the row is scrolled into view.
QString Cell(const QTableView* list, int row, int column) {
    return list->model()->index(row, column).data().toString();
}

// Collects the cells of one row from left to right, so a comparison with a QStringList also fails
// when the model has a column too many or too few.
QStringList Row(const QTableView* list, int row) {
    QStringList cells;
    for (int c = 0; c < list->model()->columnCount(); ++c) cells << Cell(list, row, c);
    return cells;
}

// A user's choice in a selector (activated, not just a changed index).
void Choose(QComboBox* combo, int index) {
    // Qt emits activated for user interaction, not for setCurrentIndex, so the signal is sent by
    // hand. The index is set first, so a slot that reads the combo already finds the new choice.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

}  // namespace

// Drives a complete main frame per test. QtTest calls init before and cleanup after each test
// function and each data row, so no selection, document or scroll position passes from one case to
// the next. Most tests open the small model through the frame, act on the lists or selectors, and
// compare the text, row counts and selections that the lists then show.
class ViewTest : public QObject {
    Q_OBJECT

    ScriptedPrompt m_prompt;
    // Declared after m_prompt and so destroyed before it, because the frame is built on that
    // object and sends its messages there.
    std::unique_ptr<CMainFrame> m_frame;
    QTemporaryDir m_dir;

    // The reference belongs to the current frame and is dead after cleanup, so tests fetch it
    // again instead of storing it in a member.
    CQuendroView& view() { return m_frame->view(); }

    // The small model opened from a file, as a user would.
    void openSmallModel() {
        // Runs the whole way from model to file to document, so the lists show what survived being
        // written and read back. nameWithoutTerminator and satelliteWithManyTransponders skip the
        // file and load the model directly.
        auto db = std::make_unique<korvel::Database>();
        MakeSmallModel(*db);
        // Stops early if the fixture breaks the model's own rules. Otherwise a mistake in the
        // small model would show up later as a wrong list.
        QVERIFY(korvel::FindInvariantViolation(*db).empty());
        const QString path = m_dir.filePath("small.qnd");
        QVERIFY(WriteModelFile(*db, path));
        // Opening through the frame also refills the lists, so callers can read rows straight
        // away. Calling the helper a second time in one test reopens the same path.
        QVERIFY(m_frame->openDocumentFile(path));
    }

private slots:
    void init() {
        // A new frame for each case replaces the one that cleanup destroyed. m_prompt is shared by
        // all cases, so a test that counts messages has to clear them first.
        m_frame = std::make_unique<CMainFrame>(m_prompt, CMainFrame::Options{false});
        m_frame->processCommandLine({});
        m_frame->resize(1000, 700);
        // The window has to be shown for the checks that depend on real geometry and focus, such
        // as rowAt after scrolling, visualRect for a drop target and key clicks.
        m_frame->show();
    }
    void cleanup() { m_frame.reset(); }

    // Each row gives a client rectangle and the figures expected from it. The column names and
    // types must match the QFETCH lines in layoutFigures, which looks the values up by name.
    void layoutFigures_data() {
        QTest::addColumn<QRect>("client");
        QTest::addColumn<int>("u");
        QTest::addColumn<int>("m");
        QTest::addColumn<int>("satX");
        QTest::addColumn<int>("channelX");
        QTest::addColumn<int>("favX");
        QTest::addRow("800 wide") << QRect(0, 0, 800, 600) << 20 << 0 << 0 << 160 << 600;
        // 819 / 40 gives 20 and leaves 19, and 19 / 3 gives 6. The channel list then starts at 6 +
        // 160 + 6 = 172 and the favourites at 172 + 22 * 20 = 612.
        QTest::addRow("819 wide") << QRect(0, 0, 819, 600) << 20 << 6 << 6 << 172 << 612;
        // Same width as the row above, but the client starts at x = 5, so the three x positions
        // each move by 5 while the two sizes stay 20 and 6.
        QTest::addRow("offset client") << QRect(5, 7, 819, 600) << 20 << 6 << 11 << 177 << 617;
        // Below 40 pixels the division gives 0, so the lists have no width. The whole 39 is left
        // over and 39 / 3 = 13 sets the positions: 13, 26 and again 26.
        QTest::addRow("narrower than 40") << QRect(0, 0, 39, 600) << 0 << 13 << 13 << 26 << 26;
    }
    // Calls ComputeViewLayout directly with a rectangle, so the arithmetic is checked apart from
    // any widget. resizeAppliesLayout covers the step from these figures to the controls.
    void layoutFigures() {
        QFETCH(QRect, client);
        QFETCH(int, u);
        QFETCH(int, m);
        QFETCH(int, satX);
        QFETCH(int, channelX);
        QFETCH(int, favX);
        const ViewLayout l = ComputeViewLayout(client);
        QCOMPARE(l.u, u);
        QCOMPARE(l.m, m);
        const int T = client.top();
        const int H = client.height();
        // Integer division, so an odd height loses its last pixel here. For 600 the satellite list
        // is 295 high and the transponder list starts at 305 with 285, ending at 590, level with
        // the channel and favourite lists.
        const int h1 = H / 2 - 5;
        QCOMPARE(l.satList, QRect(satX, T + 10, 8 * u, h1));
        QCOMPARE(l.tpList, QRect(satX, T + 10 + h1, 8 * u, h1 - 10));
        QCOMPARE(l.listCombo, QRect(channelX, T + 10, 22 * u, 15));
        QCOMPARE(l.channelList, QRect(channelX, T + 30, 22 * u, H - 40));
        QCOMPARE(l.favCombo, QRect(favX, T + 10, 10 * u, 10));
        QCOMPARE(l.favList, QRect(favX, T + 30, 10 * u, H - 40));
        // The column widths of each list add up to the width of that list: 4 + 4 = 8 here, then 8,
        // 22 and 10 units. Together the lists take 8 + 22 + 10 = 40 units, which is where the
        // division by 40 comes from.
        QCOMPARE(l.satColumns, (QList<int>{4 * u, 4 * u}));
        QCOMPARE(l.tpColumns, (QList<int>{2 * u, u, 2 * u, 3 * u}));
        QCOMPARE(l.channelColumns, (QList<int>{2 * u, 5 * u, u, 2 * u, 2 * u, 2 * u, 4 * u, 4 * u}));
        QCOMPARE(l.favColumns, (QList<int>{3 * u, 7 * u}));
    }

    // The view applies the figures to its controls whenever it is resized.
    void resizeAppliesLayout() {
        CQuendroView& v = view();
        // Without a parent the view is a window of its own, so resize gives it exactly the size
        // asked for and the frame's layout has no say. Changing the parent hides a widget, hence
        // the show below.
        v.setParent(nullptr);
        // The odd height checks the rounding: 601 / 2 - 5 = 295 for the satellite list, and 601 -
        // 40 = 561 for the channel list.
        v.resize(819, 601);
        v.show();
        QCOMPARE(v.satList()->geometry(), QRect(6, 10, 160, 295));
        QCOMPARE(v.tpList()->geometry(), QRect(6, 305, 160, 285));
        QCOMPARE(v.channelList()->geometry(), QRect(172, 30, 440, 561));
        QCOMPARE(v.favList()->geometry(), QRect(612, 30, 200, 561));
        // With a unit of 20 pixels these are 5, 3 and 7 units: 100, 60 and 140.
        QCOMPARE(v.channelList()->columnWidth(1), 100);
        QCOMPARE(v.tpList()->columnWidth(3), 60);
        QCOMPARE(v.favList()->columnWidth(1), 140);
        v.resize(800, 400);
        // At 800 nothing is left over, so the channel list moves left from 172 to 160. Its height
        // follows the new client: 400 - 40 = 360.
        QCOMPARE(v.channelList()->geometry(), QRect(160, 30, 440, 360));
        QCOMPARE(v.favList()->columnWidth(0), 60);
        v.setParent(m_frame.get());  // the frame owns it again for cleanup
    }

    void headersAndSelectors() {
        QCOMPARE(Headers(view().satList()), (QStringList{"Satellite", "TP Count"}));
        QCOMPARE(Headers(view().tpList()), (QStringList{"Freq", "Polar", "Symbol", "FEC"}));
        QCOMPARE(Headers(view().channelList()),
                 (QStringList{"No.", "Name", "CAS", "VID", "AID", "PCR", "Satellite Name", "TP"}));
        QCOMPARE(Headers(view().favList()), (QStringList{"No.", "Fav Channel Name"}));
        QCOMPARE(view().listCombo()->itemText(1), QString("Radio Channel List"));
        QCOMPARE(view().favCombo()->count(), 7);
        QCOMPARE(view().favCombo()->itemText(6), QString("FAV 7 Channel List"));
        // Selection, drag and the commands work on whole rows, so the four lists must share these
        // settings. With ExtendedSelection a user can pick several rows by Ctrl or Shift.
        for (QTableView* list : {view().satList(), view().tpList(), view().channelList(), view().favList()}) {
            QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
            QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
            QVERIFY(list->showGrid());
        }
    }

    // Compares complete rows, including the two odd channels of the small model, one without a
    // tuning record and one whose satellite is missing. Both must still get a row, with the
    // unknown cells left empty.
    void openedFileFillsAllLists() {
        openSmallModel();
        CQuendroView& v = view();
        QCOMPARE(v.satList()->model()->rowCount(), 3);
        QCOMPARE(Row(v.satList(), 0), (QStringList{"Astra 19.2E", "3"}));
        // The name holds the single byte E9, which the list must read as Latin-1. Read as UTF-8
        // that byte alone would be invalid.
        QCOMPARE(Row(v.satList(), 2), (QStringList{QString::fromLatin1("Caf\xE9"), "0"}));
        QCOMPARE(v.tpList()->model()->rowCount(), 0);  // nothing selected after a decode
        QCOMPARE(v.channelList()->model()->rowCount(), 3);
        // The number in the first column is the position in the list plus one, and the last column
        // joins frequency, polarisation and symbol rate with slashes.
        QCOMPARE(Row(v.channelList(), 0),
                 (QStringList{"1", "Das Erste", "$", "255", "512", "256", "Astra 19.2E", "11778/H/27500"}));
        // No tuning record: no satellite and no TP.
        QCOMPARE(Row(v.channelList(), 1), (QStringList{"2", "Orphan", "", "258", "514", "258", "", ""}));
        // A tuning record of a satellite that does not exist: TP without a satellite name.
        QCOMPARE(Row(v.channelList(), 2), (QStringList{"3", "Lost Sat", "", "259", "515", "259", "", "10744/H/22000"}));
        QCOMPARE(v.favList()->model()->rowCount(), 2);
        QCOMPARE(Row(v.favList(), 0), (QStringList{"1", "Das Erste"}));
        QCOMPARE(Row(v.favList(), 1), (QStringList{"2", "Radio X"}));
    }

    // A demo database shows every satellite, channel and favourite.
    void demoDatabaseRowCounts() {
        auto db = std::make_unique<korvel::Database>();
        korvel::MakeDemoModel(*db);
        const QString path = m_dir.filePath("demo.qnd");
        QVERIFY(WriteModelFile(*db, path));
        QVERIFY(m_frame->openDocumentFile(path));
        CQuendroView& v = view();
        // The expected counts come from the database written to the file, not from the view's
        // document, so a loss in writing, reading or listing would show.
        QCOMPARE(v.satList()->model()->rowCount(), db->m_nSatCount);
        QCOMPARE(v.channelList()->model()->rowCount(), db->m_ServiceTable[korvel::kListTv].count);
        QCOMPARE(v.favList()->model()->rowCount(), db->m_nFavCount[0]);
        // The last satellite is the row most likely to suffer from an index that is off by one.
        // Selecting it must fill the transponder list with that satellite's own count.
        const int last = db->m_nSatCount - 1;
        SelectRows(*v.satList(), {last});
        QCOMPARE(v.tpList()->model()->rowCount(), static_cast<int>(db->m_Sat[last].tpCount));
        QCOMPARE(Cell(v.satList(), last, 0), QString::fromLatin1(korvel::NameText(db->m_Sat[last].name).c_str()));
    }

    // A name shows at most its 16 bytes, even without a NUL.
    void nameWithoutTerminator() {
        const auto db = std::make_unique<korvel::Database>();
        MakeSmallModel(*db);
        // Puts the model into the document without a file, so the name bytes reach the list
        // exactly as the fixture set them. refreshAll then makes the lists show the new model.
        view().document().loadModel(*db);
        view().refreshAll();
        QCOMPARE(Cell(view().satList(), 1, 0), QString("ABCDEFGHIJKLMNOP"));
    }

    // The transponder list is refilled when exactly one satellite is selected, emptied when none
    // is, and left alone for several or during a drag. The row counts 3 and 1 of the first two
    // satellites tell these cases apart.
    void tpListFollowsOneSatellite() {
        openSmallModel();
        CQuendroView& v = view();
        SelectRows(*v.satList(), {0});
        QCOMPARE(v.tpList()->model()->rowCount(), 3);
        QCOMPARE(Row(v.tpList(), 0), (QStringList{"11778", "H", "27500", "3/4"}));
        QCOMPARE(Row(v.tpList(), 1), (QStringList{"11836", "V", "27500", "AUTO"}));
        // The last cell is a FEC code without a name, shown as its number, as in the rows 7 and 15
        // of fecTexts_data.
        QCOMPARE(Row(v.tpList(), 2), (QStringList{"12188", "H", "27500", "9"}));
        // A second satellite added to the selection leaves the first one's transponders.
        v.satList()->selectionModel()->select(v.satList()->model()->index(1, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(SelectedRows(*v.satList()), (std::vector<int>{0, 1}));
        QCOMPARE(v.tpList()->model()->rowCount(), 3);
        SelectRows(*v.satList(), {1});
        QCOMPARE(Row(v.tpList(), 0), (QStringList{"12000", "V", "22000", "1/2"}));
        // While dragging, the list stays.
        v.clipboardCommands().dragDrop().setDragging(true);
        SelectRows(*v.satList(), {0});
        // Satellite 0 has three transponders, so a count of 1 proves that the rows of satellite 1
        // are still shown.
        QCOMPARE(v.tpList()->model()->rowCount(), 1);
        v.clipboardCommands().dragDrop().setDragging(false);
        // The drag flag has to be off before this, or the list would ignore the cleared selection
        // too and keep its row.
        v.satList()->clearSelection();
        QCOMPARE(v.tpList()->model()->rowCount(), 0);
    }

    void fecTexts_data() {
        QTest::addColumn<int>("fec");
        QTest::addColumn<QString>("text");
        const char* const rates[] = {"1/2", "2/3", "3/4", "5/6", "6/7", "7/8", "AUTO"};
        // Codes 0 to 6 have a text, so the loop covers the complete table. The two rows after it
        // take the first code past the table and a larger one, which show as plain numbers.
        for (int i = 0; i < 7; ++i) QTest::addRow("%d", i) << i << QString(rates[i]);
        QTest::addRow("7") << 7 << QString("7");
        QTest::addRow("15") << 15 << QString("15");
    }
    void fecTexts() {
        QFETCH(int, fec);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(korvel::FecText(fec)), text);
    }

    // All rows of a satellite show, beyond the 128 that a single list could once show.
    void satelliteWithManyTransponders() {
        const auto db = std::make_unique<korvel::Database>();
        MakeSmallModel(*db);
        korvel::SatRecord& sat = db->m_Sat[0];
        sat.tpCount = korvel::kMaxTpPerSat;
        // The indexes run 0, 1, 2, 3, 0 and so on, so the satellite reaches its maximum count with
        // just four different transponders. Row 199 refers to 199 % 4 = 3, the one at 12000.
        for (int j = 0; j < korvel::kMaxTpPerSat; ++j) sat.tpIndex[j] = static_cast<std::uint16_t>(j % 4);
        view().document().loadModel(*db);
        view().refreshAll();
        SelectRows(*view().satList(), {0});
        QCOMPARE(view().tpList()->model()->rowCount(), korvel::kMaxTpPerSat);
        QCOMPARE(Cell(view().tpList(), 199, 0), QString("12000"));
    }

    void tvRadioSwitch() {
        openSmallModel();
        CQuendroView& v = view();
        // Rows are selected in both lists so that the checks below can tell them apart: switching
        // must drop the channel selection and keep the favourite one.
        SelectRows(*v.channelList(), {1, 2});
        SelectRows(*v.favList(), {1});
        Choose(v.listCombo(), 1);
        QCOMPARE(v.curList(), korvel::kListRadio);
        QCOMPARE(v.channelList()->model()->rowCount(), 1);
        QCOMPARE(Row(v.channelList(), 0), (QStringList{"1", "Radio X", "", "0", "513", "257", "ABCDEFGHIJKLMNO", "12000/V/22000"}));
        QVERIFY(SelectedRows(*v.channelList()).empty());
        // Switching back brings the TV rows again but not the selection made before the first
        // switch.
        Choose(v.listCombo(), 0);
        QCOMPARE(v.channelList()->model()->rowCount(), 3);
        QCOMPARE(Cell(v.channelList(), 0, 0), QString("1"));
        QVERIFY(SelectedRows(*v.channelList()).empty());
        // The favourite list is not touched.
        QCOMPARE(SelectedRows(*v.favList()), std::vector<int>{1});
        // A new document keeps the selector's choice.
        Choose(v.listCombo(), 1);
        // The earlier checks leave the selector on Radio, which differs from its first entry, so a
        // reset by the new document would be noticed.
        m_frame->onFileNew();
        QCOMPARE(v.curList(), korvel::kListRadio);
        QCOMPARE(v.listCombo()->currentIndex(), 1);
    }

    // A refilled list starts again at its first row, wherever the old one was scrolled to.
    void refilledListsShowTheirFirstRow_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("TV/Radio and back") << "switch";
        QTest::newRow("favourite selector") << "fav";
        QTest::newRow("file reopened") << "open";
        QTest::newRow("another satellite") << "sat";
        QTest::newRow("satellite deleted") << "delete";
    }
    // Each case scrolls a list to its end, refills it in the way named by the data row, and
    // expects row 0 at the top. The model must be long enough to scroll, hence the large ones
    // instead of the small model.
    void refilledListsShowTheirFirstRow() {
        QFETCH(QString, how);
        auto db = std::make_unique<korvel::Database>();
        if (how == "delete") {
            // Satellites without channels, each with more transponders than the list shows.
            korvel::ModelSizes sizes{};
            sizes.satellites = 3;
            sizes.transponders = 120;
            korvel::MakeRandomModel(*db, 7, sizes);
        } else {
            korvel::MakeMaxModel(*db);
        }
        const QString path = m_dir.filePath("max.qnd");
        QVERIFY(WriteModelFile(*db, path));
        QVERIFY(m_frame->openDocumentFile(path));
        CQuendroView& v = view();
        // The two satellite cases watch the transponder list, which stays empty until a satellite
        // is selected. That is why row 0 is selected before scrolling.
        const bool tp = how == "sat" || how == "delete";
        QTableView* list = how == "fav" ? v.favList() : tp ? v.tpList() : v.channelList();
        if (tp) SelectRows(*v.satList(), {0});
        list->scrollToBottom();
        // rowAt(0) is the row at the top edge of the viewport. If the list were too short to
        // scroll, this would be 0 already and the final check would prove nothing.
        QVERIFY(list->rowAt(0) > 0);
        if (how == "switch") {
            Choose(v.listCombo(), 1);
            // The radio list is scrolled as well, so coming back to TV cannot start at the top
            // merely because the list in between did.
            list->scrollToBottom();
            Choose(v.listCombo(), 0);
        } else if (how == "fav") {
            Choose(v.favCombo(), 1);
        } else if (how == "sat") {
            SelectRows(*v.satList(), {1});
        } else if (how == "delete") {
            v.action(32812)->trigger();
            QCOMPARE(v.satList()->model()->rowCount(), 2);
            // Row 0 stays selected but now holds the satellite that moved up from row 1, so the
            // transponder list has been refilled with other rows.
            QCOMPARE(SelectedRows(*v.satList()), std::vector<int>{0});
        } else {
            QVERIFY(m_frame->openDocumentFile(path));
        }
        QCOMPARE(list->rowAt(0), 0);
    }

    void favouriteSelector() {
        openSmallModel();
        CQuendroView& v = view();
        Choose(v.favCombo(), 2);
        QCOMPARE(v.favList()->model()->rowCount(), 1);
        QCOMPARE(Row(v.favList(), 0), (QStringList{"1", "Lost Sat"}));
        Choose(v.favCombo(), 1);
        QCOMPARE(v.favList()->model()->rowCount(), 0);
        v.action(32799)->trigger();  // View Other Fav List > FAV 1
        // A command from the menu must move the selector too, or the combo would name one table
        // while the list shows another.
        QCOMPARE(v.favCombo()->currentIndex(), 0);
        QCOMPARE(v.favList()->model()->rowCount(), 2);
        // The shown table survives opening another file.
        v.ShowFav(2);
        openSmallModel();
        QCOMPARE(v.favCombo()->currentIndex(), 2);
        QCOMPARE(Cell(v.favList(), 0, 1), QString("Lost Sat"));
    }

    // The text colour belongs to the column and the background to the list, so one data row per
    // column covers all sixteen columns of the four lists.
    void cellColours_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("column");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        const QColor satBg(250, 243, 247), tpBg(243, 249, 250), chBg(253, 252, 210), favBg(228, 202, 255);
        QTest::addRow("Satellite") << "sat" << 0 << QColor(0, 0, 0) << satBg;
        QTest::addRow("TP Count") << "sat" << 1 << QColor(0, 128, 0) << satBg;
        QTest::addRow("Freq") << "tp" << 0 << QColor(0, 0, 255) << tpBg;
        QTest::addRow("Polar") << "tp" << 1 << QColor(0, 128, 0) << tpBg;
        QTest::addRow("Symbol") << "tp" << 2 << QColor(255, 0, 0) << tpBg;
        QTest::addRow("FEC") << "tp" << 3 << QColor(255, 0, 0) << tpBg;
        QTest::addRow("No.") << "ch" << 0 << QColor(123, 123, 255) << chBg;
        QTest::addRow("Name") << "ch" << 1 << QColor(18, 2, 45) << chBg;
        QTest::addRow("CAS") << "ch" << 2 << QColor(255, 0, 0) << chBg;
        QTest::addRow("VID") << "ch" << 3 << QColor(30, 50, 60) << chBg;
        QTest::addRow("AID") << "ch" << 4 << QColor(30, 50, 60) << chBg;
        QTest::addRow("PCR") << "ch" << 5 << QColor(30, 50, 60) << chBg;
        QTest::addRow("Satellite Name") << "ch" << 6 << QColor(0, 0, 128) << chBg;
        QTest::addRow("TP") << "ch" << 7 << QColor(0, 128, 0) << chBg;
        QTest::addRow("Fav No.") << "fav" << 0 << QColor(0, 0, 0) << favBg;
        QTest::addRow("Fav Channel Name") << "fav" << 1 << QColor(0, 128, 0) << favBg;
    }
    void cellColours() {
        QFETCH(QString, list);
        QFETCH(int, column);
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        openSmallModel();
        // The transponder list needs a selected satellite to have rows. Without one the loop below
        // would run zero times for it and check no cell.
        SelectRows(*view().satList(), {0});
        QTableView* table = list == "sat" ? view().satList()
                            : list == "tp" ? view().tpList()
                            : list == "ch" ? view().channelList()
                                           : view().favList();
        SelectRows(*table, {0});  // selected rows keep their column colours
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            const QModelIndex index = table->model()->index(row, column);
            QCOMPARE(index.data(Qt::ForegroundRole).value<QColor>(), text);
            QCOMPARE(index.data(Qt::BackgroundRole).value<QColor>(), background);
        }
        // The palette colours the area below the last row, which no cell covers, so it must match
        // the cell background.
        QCOMPARE(table->palette().color(QPalette::Base), background);
    }

    // Model adapters obey the item-model contract through resets.
    void adaptersPassModelTester() {
        openSmallModel();
        CQuendroView& v = view();
        // The testers listen to the signals of their model and report a broken rule as a test
        // failure. They stay alive to the end of the function, so the changes below run under
        // their watch.
        QAbstractItemModelTester sat(&v.satModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester tp(&v.tpModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester ch(&v.channelModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester fav(&v.favModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The steps below replace the rows of each adapter in turn: transponders, channels,
        // favourites, and finally all of them by opening a file.
        SelectRows(*v.satList(), {0});
        v.setCurList(korvel::kListRadio);
        v.ShowFav(2);
        openSmallModel();
    }

    // Every command that may change the model reaches it through execute(): each
    // action of the menus and lists' menus, the keys of the lists and a drop.
    void commandsRunThroughTheCommandPath_data() {
        QTest::addColumn<int>("id");
        const int ids[] = {cmd::kSatAdd, cmd::kSatEdit, cmd::kSatDelete, cmd::kTpAdd, cmd::kTpEdit, cmd::kTpDelete,
                           cmd::kChannelAdd, cmd::kChannelEdit, cmd::kChannelDelete, cmd::kChannelMoveTo,
                           cmd::kChannelGoTo, cmd::kCtxSatAdd, cmd::kCtxSatEdit, cmd::kCtxSatDelete, cmd::kCtxTpAdd,
                           cmd::kCtxTpEdit, cmd::kCtxTpDelete, cmd::kCtxChannelCut, cmd::kCtxChannelCopy,
                           cmd::kCtxChannelPaste, cmd::kCtxChannelAdd, cmd::kCtxChannelEdit, cmd::kCtxChannelDelete,
                           cmd::kCtxChannelGoTo, cmd::kCtxChannelMoveTo, cmd::kCtxFavCut, cmd::kCtxFavCopy,
                           cmd::kCtxFavPaste, cmd::kCtxFavDelete, cmd::kCtxAddToFav1, cmd::kCtxAddToFav1 + 6};
        for (int id : ids) QTest::addRow("%d", id) << id;
    }
    // Each command must report itself exactly once, even if it finds nothing to do. The test
    // selects a satellite and a channel but no transponder or favourite row, so commands on those
    // lists are covered with nothing chosen for them.
    void commandsRunThroughTheCommandPath() {
        QFETCH(int, id);
        openSmallModel();
        CQuendroView& v = view();
        SelectRows(*v.satList(), {0});
        SelectRows(*v.channelList(), {1});
        // The spy is attached after the setup, so it counts just what the trigger below causes.
        QSignalSpy executed(&v, &CQuendroView::commandExecuted);
        // Ends the test for an id without an action, before the pointer is used.
        QVERIFY(v.action(id));
        v.action(id)->trigger();
        QCOMPARE(executed.size(), 1);
    }

    void keysAndDropsRunThroughTheCommandPath() {
        openSmallModel();
        CQuendroView& v = view();
        QSignalSpy executed(&v, &CQuendroView::commandExecuted);
        SelectRows(*v.channelList(), {0});
        m_frame->activateWindow();
        // Key shortcuts and focus depend on an active window, and activation is answered later by
        // the window system, so the test has to wait for it.
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
        v.channelList()->setFocus();
        QTest::keyClick(v.channelList(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(executed.size(), 1);
        // The signal's first argument is the label and the second tells whether the model changed.
        // Copying goes through the path as well but reports false.
        QCOMPARE(executed[0][1].toBool(), false);
        QTest::keyClick(v.channelList(), Qt::Key_Delete);
        QCOMPARE(executed.size(), 2);
        QCOMPARE(executed[1][1].toBool(), true);

        // Deleting removed the old first channel, so two rows are left. The new first one is
        // selected for the drag, and row 1 is the target.
        SelectRows(*v.channelList(), {0});
        v.clipboardCommands().dragDrop().BeginListDrag(*v.channelList());
        QVERIFY(v.isDragging());
        const QRect target = v.channelList()->visualRect(v.channelList()->model()->index(1, 1));
        // visualRect counts from the viewport, not from the table with its header, so the point
        // must be mapped through the viewport to hit the middle of row 1.
        const QPoint aimed = v.channelList()->viewport()->mapToGlobal(target.center());
        v.clipboardCommands().dragDrop().DragMove(aimed);
        v.clipboardCommands().dragDrop().EndListDrag(aimed);
        QCOMPARE(executed.size(), 3);
        QCOMPARE(executed[2][0].toString(), QString("Drag channels"));
        QCOMPARE(executed[2][1].toBool(), true);
    }

    // The command path applies an operation's outcome: messages shown, document
    // marked, lists refreshed, selections set; and it reports every command.
    void executeAppliesTheOutcome() {
        openSmallModel();
        CQuendroView& v = view();
        SelectRows(*v.satList(), {0});
        SelectRows(*v.channelList(), {0});
        // A handmade outcome tests execute apart from any real editing operation: whatever the
        // command returns here, the view must carry out.
        korvel::Outcome outcome;
        outcome.messages.push_back({"Select Channel!", "ERROR"});
        outcome.channelListChanged = true;
        // The list has three rows, so row 7 does not exist. The expected selection further down is
        // {1, 2}: the missing row is passed over and the others are still selected.
        outcome.channelSelection = std::vector<int>{1, 2, 7};
        outcome.favSelection = std::vector<int>{0};
        // Removes messages left by opening the file or by earlier tests, so the count below is
        // that of this command alone.
        m_prompt.messages.clear();
        QSignalSpy executed(&v, &CQuendroView::commandExecuted);
        v.execute("Test", [&](korvel::Database& db) {
            // The list entry holds an index into the services, so the name is reached in two
            // steps. The new text shows in row 1 because the outcome asks for a refresh of the
            // channel list.
            korvel::SetName(db.m_Service[db.m_ServiceTable[korvel::kListTv].entry[1]].name, "Renamed");
            return outcome;
        });
        QCOMPARE(executed.size(), 1);
        QCOMPARE(executed[0][0].toString(), QString("Test"));
        // The outcome does not set its changed flag, and the signal passes that on as false. The
        // document still counts as modified, as checked below.
        QCOMPARE(executed[0][1].toBool(), false);
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].text, QString("Select Channel!"));
        QCOMPARE(m_prompt.messages[0].caption, QString("ERROR"));
        QVERIFY(v.document().isModified());
        QCOMPARE(Cell(v.channelList(), 1, 1), QString("Renamed"));
        QCOMPARE(SelectedRows(*v.channelList()), (std::vector<int>{1, 2}));
        QCOMPARE(SelectedRows(*v.favList()), std::vector<int>{0});
        // Lists the outcome does not name keep their rows and selection.
        QCOMPARE(SelectedRows(*v.satList()), std::vector<int>{0});
        QCOMPARE(v.tpList()->model()->rowCount(), 3);
        // A changed satellite list keeps the selection and refills its transponders.
        korvel::Outcome satChanged;
        satChanged.satListChanged = true;
        satChanged.changed = true;
        v.execute("Test", [&](korvel::Database& db) {
            // Lowers the count from 3 to 1 behind an unchanged selection. The list shows one row
            // at the end only if the refresh refills the transponders although no selection
            // changed.
            db.m_Sat[0].tpCount = 1;
            return satChanged;
        });
        QCOMPARE(executed.size(), 2);
        QCOMPARE(executed[1][1].toBool(), true);
        QCOMPARE(SelectedRows(*v.satList()), std::vector<int>{0});
        QCOMPARE(v.tpList()->model()->rowCount(), 1);
    }
};

// The object exists for its constructor, which registers the class under the test runner. Nothing
// else in this file refers to ViewTest.
static RegisterQtTest<ViewTest> g_Register;
#include "ViewTest.moc"
