// SPDX-License-Identifier: GPL-3.0-or-later
// Satellite > Import Transponders... as the user reaches it: the menus, the dialog
// answered (a file chosen with Browse, the installed scan tables with the filter),
// the counts it previews and shows, and one Ctrl+Z taking the import back.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "GuiFixtures.h"
#include "QtTestRegistry.h"
#include "ScriptedPrompt.h"
#include "app/CMainFrame.h"
#include "core/CommandIds.h"
#include "core/import/TuningData.h"
#include "document/CQuendroDoc.h"
#include "view/CQuendroView.h"

namespace {

// Drives the transponder import through a real main window and compares list cells, message texts
// and the encoded document image with what was captured beforehand. The import dialog is modal, so
// a test first queues a lambda in m_prompt.dialogActions and then triggers the action; the lambda
// works the buttons and copies label texts out while the dialog is open. File names for Browse are
// queued the same way in m_prompt.fileNames. The window is rebuilt around every test, but the
// prompt and the temporary folder are shared by them all.
const char* const kTable =
    "# Testsat, written by the test\r\n"
    "[CHANNEL]\r\n\tDELIVERY_SYSTEM = DVBS\r\n\tFREQUENCY = 12000000\r\n\tPOLARIZATION = VERTICAL\r\n"
    "\tSYMBOL_RATE = 27500000\r\n\tINNER_FEC = 3/4\r\n"
    "[CHANNEL]\r\n\tDELIVERY_SYSTEM = DVBS2\r\n\tFREQUENCY = 11000000\r\n\tPOLARIZATION = HORIZONTAL\r\n"
    "\tSYMBOL_RATE = 30000000\r\n\tINNER_FEC = 9/10\r\n"
    "[CHANNEL]\r\n\tDELIVERY_SYSTEM = DVBS\r\n\tFREQUENCY = 10719000\r\n\tPOLARIZATION = RIGHT\r\n"
    "\tSYMBOL_RATE = 22000000\r\n\tINNER_FEC = 7/8\r\n";

// The cells of a list, row by row, columns joined by '/'.
QStringList Cells(const QTableView* list) {
    QStringList rows;
    const QAbstractItemModel* m = list->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m->columnCount(); ++c) row << m->index(r, c).data().toString();
        // The separator also occurs inside a FEC value: a transponder with FEC 3/4 reads
        // "12000/V/27500/3/4" and splits into five parts, so only the leading fields can be picked
        // out by position.
        rows << row.join('/');
    }
    return rows;
}

// Searches the dialog's children at any depth by object name and type, and gives null when nothing
// matches. Callers use the result unchecked, so the names they pass must be those the dialog sets.
template <class W>
W* Child(QDialog& d, const char* name) {
    return d.findChild<W*>(QLatin1String(name));
}

}  // namespace

class TpImportTest : public QObject {
    Q_OBJECT

    ScriptedPrompt m_prompt;
    // Built on m_prompt, which is declared earlier and therefore destroyed later than the frame.
    std::unique_ptr<CMainFrame> m_frame;
    QTemporaryDir m_dir;

    CQuendroView& view() { return m_frame->view(); }
    QAction* importAction() { return view().action(cmd::kSatImportTransponders); }

    // The model goes through a file, so the document starts out unmodified, the state
    // undoRestores() expects to come back to. A failed QVERIFY here returns from this helper only,
    // not from the test that called it.
    void openSmallModel() {
        auto db = std::make_unique<korvel::Database>();
        MakeSmallModel(*db);
        const QString path = m_dir.filePath("small.qnd");
        QVERIFY(WriteModelFile(*db, path));
        QVERIFY(m_frame->openDocumentFile(path));
    }

    // The file name matters as well as the text: "Testsat-13.0E" becomes the satellite name
    // "Testsat 13.0E". Gives the full path, or an empty string when the file cannot be opened; the
    // QFile closes and flushes on return, before the import reads it.
    QString writeTable(const QByteArray& text, const QString& name = QStringLiteral("Testsat-13.0E")) {
        QFile f(m_dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write(text);
        return f.fileName();
    }

    // Ctrl+Z in the window takes the step back: the image is the one before, byte for byte.
    void undoRestores(const std::vector<std::uint8_t>& before, const QStringList& sats) {
        QTest::keySequence(m_frame.get(), QKeySequence(Qt::ControlModifier | Qt::Key_Z));
        QVERIFY(view().document().encodeImage() == before);
        QCOMPARE(Cells(view().satList()), sats);
        // Holds only if the import was a single step: with two, one Ctrl+Z would stop half way and
        // the document would still differ from its file.
        QVERIFY(!view().document().isModified());
    }

private slots:
    void init() {
        // The prompt outlives each frame, so an answer left unused by one test would otherwise be
        // taken by the first dialog of the next.
        m_prompt.messages.clear();
        m_prompt.dialogActions.clear();
        m_prompt.fileNames.clear();
        m_frame = std::make_unique<CMainFrame>(m_prompt, CMainFrame::Options{false});
        m_frame->processCommandLine({});
        m_frame->resize(1000, 700);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    }
    void cleanup() { m_frame.reset(); }

    // The command follows Add, Edit and Delete in the Satellite menu and in the
    // satellite list's menu, so no earlier item moves.
    void inTheSatelliteMenus() {
        QMenu* satellite = m_frame->menuBar()->findChild<QMenu*>(QStringLiteral("satelliteMenu"),
                                                                  Qt::FindDirectChildrenOnly);
        QVERIFY(satellite);
        const QList<QAction*> items = satellite->actions();
        QCOMPARE(items.size(), 5);
        QCOMPARE(items[0], view().action(cmd::kSatAdd));
        QVERIFY(items[3]->isSeparator());
        QCOMPARE(items[4], importAction());
        QCOMPARE(importAction()->text(), QString("Import Transponders..."));
        const QList<QAction*> context = view().satMenu()->actions();
        QCOMPARE(context.size(), 5);
        QCOMPARE(context[0], view().action(cmd::kCtxSatAdd));
        // Add has its own command id in the context menu, but the import is the same QAction
        // object in both menus, so its text and enabled state cannot differ between them.
        QCOMPARE(context.last(), importAction());
    }

    // Browse chooses a scan table; the preview counts before OK; the import is one
    // step that the satellite list shows and one Ctrl+Z takes back.
    void browsedTableIntoANewSatellite() {
        openSmallModel();
        const QStringList satsBefore = Cells(view().satList());
        const std::vector<std::uint8_t> before = view().document().encodeImage();
        m_prompt.fileNames = {writeTable(kTable)};
        QString preview, newText;
        // Starts as the opposite of what is expected, so the check below fails if the dialog
        // action never runs.
        bool mergeEnabled = true;
        // Capturing by reference works because the lambda runs inside trigger() further down,
        // while these locals still exist.
        m_prompt.dialogActions.push_back([&](QDialog& d) {
            Child<QPushButton>(d, "browseButton")->click();
            preview = Child<QLabel>(d, "previewLabel")->text();
            newText = Child<QRadioButton>(d, "newSatelliteRadio")->text();
            mergeEnabled = Child<QRadioButton>(d, "mergeRadio")->isEnabled();
            Child<QPushButton>(d, "okButton")->click();
            return d.result();
        });
        QSignalSpy executed(&view(), &CQuendroView::commandExecuted);
        importAction()->trigger();

        // Of the table's three channels, the DVB-S ones at 12000000 and 10719000 are added; the
        // DVB-S2 one at 11000000 is skipped because its check box was not ticked.
        QCOMPARE(preview, QString("Preview: Added 2, updated 0, unchanged 0, skipped 1 DVB-S2"));
        QCOMPARE(newText, QString("New satellite \"Testsat 13.0E\""));
        QVERIFY(!mergeEnabled);  // no satellite selected
        QCOMPARE(executed.size(), 1);
        QCOMPARE(executed[0][0].toString(), QString("Import transponders"));
        QCOMPARE(executed[0][1].toBool(), true);
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].text, QString("Added 2, updated 0, unchanged 0, skipped 1 DVB-S2"));
        QCOMPARE(m_prompt.messages[0].caption, QString("Quendro"));
        // The new satellite goes in at the top of the list, and the second column is its
        // transponder count.
        QCOMPARE(Cells(view().satList()), QStringList{"Testsat 13.0E/2"} + satsBefore);
        // The import leaves its satellite selected, which is why the transponder list compared
        // next shows the imported rows.
        QCOMPARE(view().satList()->selectionModel()->selectedRows().size(), 1);
        // Frequencies and symbol rates are shown divided by 1000 and the rows are sorted by
        // frequency, so the table's last channel comes first. RIGHT is shown as V.
        QCOMPARE(Cells(view().tpList()), (QStringList{"10719/V/22000/7/8", "12000/V/27500/3/4"}));
        QVERIFY(view().document().isModified());
        undoRestores(before, satsBefore);
    }

    // Merged into the selected satellite with DVB-S2 included; matched rows keep
    // their place, the new ones go in by frequency.
    void mergeIntoTheSelectedSatellite() {
        openSmallModel();
        // Merging needs a selected satellite; without one the merge button is disabled.
        view().satList()->selectRow(0);
        const QStringList tpsBefore = Cells(view().tpList());
        QVERIFY(!tpsBefore.isEmpty());
        const QString first = tpsBefore[0];  // "freq/P/rate/fec"
        const QStringList f = first.split('/');
        // One transponder 1 MHz above the first row with another symbol rate, one new.
        const QByteArray polar = f[1] == "H" ? "HORIZONTAL" : "VERTICAL";
        // The list shows MHz and the table holds kHz, so a first row at 11000 gives 11001000 here.
        // Section A names neither delivery system nor FEC: it counts as DVB-S, and its FEC becomes
        // AUTO.
        const QByteArray table = "[A]\nFREQUENCY = " + QByteArray::number((f[0].toInt() + 1) * 1000) +
                                 "\nPOLARIZATION = " + polar + "\nSYMBOL_RATE = 1000000\n" +
                                 "[B]\nDELIVERY_SYSTEM = DVBS2\nFREQUENCY = 99000\nPOLARIZATION = LEFT\n"
                                 "SYMBOL_RATE = 2000000\nINNER_FEC = 1/2\n";
        m_prompt.fileNames = {writeTable(table, QStringLiteral("merge.conf"))};
        QString mergeText, previewBefore, previewAfter;
        m_prompt.dialogActions.push_back([&](QDialog& d) {
            Child<QPushButton>(d, "browseButton")->click();
            auto* merge = Child<QRadioButton>(d, "mergeRadio");
            mergeText = merge->text();
            merge->click();
            previewBefore = Child<QLabel>(d, "previewLabel")->text();
            // Ticking the box has to recount at once: section B moves from skipped to added while
            // the dialog stays open.
            Child<QCheckBox>(d, "includeDvbS2Check")->click();
            previewAfter = Child<QLabel>(d, "previewLabel")->text();
            Child<QPushButton>(d, "okButton")->click();
            return d.result();
        });
        const QString satName = Cells(view().satList())[0].section('/', 0, 0);
        importAction()->trigger();
        QCOMPARE(mergeText, QString("Merge into \"%1\"").arg(satName));
        QCOMPARE(previewBefore, QString("Preview: Added 0, updated 1, unchanged 0, skipped 1 DVB-S2"));
        QCOMPARE(previewAfter, QString("Preview: Added 1, updated 1, unchanged 0, skipped 0 DVB-S2"));
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].text, QString("Added 1, updated 1, unchanged 0, skipped 0 DVB-S2"));
        const QStringList tps = Cells(view().tpList());
        QCOMPARE(tps.size(), tpsBefore.size() + 1);
        // 99000 kHz is 99 MHz, lower than the rows already there, so the new transponder takes row
        // 0. LEFT is shown as H.
        QCOMPARE(tps[0], "99/H/2000/1/2");
        // The matched transponder is pushed down to row 1. It takes the table's symbol rate and
        // FEC but keeps its old frequency, not the one 1 MHz higher.
        QCOMPARE(tps[1], QString("%1/%2/1000/AUTO").arg(f[0], f[1]));
    }

    // Cancel, and a file that is not tuning data, change nothing and run no command.
    void cancelAndBadFilesChangeNothing() {
        openSmallModel();
        QSignalSpy executed(&view(), &CQuendroView::commandExecuted);
        importAction()->trigger();  // the dialog is rejected
        // The symbol rate stands on the fourth line, hence "bad:4" in the message; 60000000 is
        // 60000 kS/s, above the limit of 45000.
        m_prompt.fileNames = {writeTable("[A]\nFREQUENCY = 11000000\nPOLARIZATION = VERTICAL\n"
                                         "SYMBOL_RATE = 60000000\n",
                                         QStringLiteral("bad"))};
        QString preview;
        bool okEnabled = true;
        m_prompt.dialogActions.push_back([&](QDialog& d) {
            Child<QPushButton>(d, "browseButton")->click();
            preview = Child<QLabel>(d, "previewLabel")->text();
            okEnabled = Child<QPushButton>(d, "okButton")->isEnabled();
            // Reports acceptance although OK is disabled, so the checks below also cover a dialog
            // that ends as accepted without usable data.
            return int(QDialog::Accepted);
        });
        importAction()->trigger();
        QVERIFY(preview.endsWith("bad:4: symbol rate 60000000 is outside the record's 1..45000 kS/s"));
        QVERIFY(!okEnabled);
        QCOMPARE(executed.size(), 0);
        QVERIFY(m_prompt.messages.isEmpty());
        QVERIFY(!view().document().isModified());
    }

    // The installed scan tables, found with the filter by position: Hotbird as the
    // command line imports it, and one Ctrl+Z takes it back.
    void installedTablesWithTheFilter() {
        const QString hotbird = QString::fromLatin1(korvel::kScanTableDir) + "/Hotbird-13.0E";
        if (!QFile::exists(hotbird)) QSKIP("dtv-scan-tables is not installed");
        const korvel::TuningDataResult data = korvel::ReadTuningDataFile(hotbird.toStdString());
        QVERIFY(data.ok);
        int dvbS = 0;
        // DVB-S2 entries are left out of the count because the dialog skips them unless told
        // otherwise.
        for (const korvel::ImportedTransponder& t : data.satellites[0].transponders) dvbS += t.dvbS2 ? 0 : 1;

        openSmallModel();
        const QStringList satsBefore = Cells(view().satList());
        const std::vector<std::uint8_t> before = view().document().encodeImage();
        QStringList shown;
        m_prompt.dialogActions.push_back([&](QDialog& d) {
            auto* list = Child<QListWidget>(d, "sourceList");
            Child<QLineEdit>(d, "filterEdit")->setText(QStringLiteral("13e"));
            // Reads every item the list holds, hidden or not, so the filter must really take the
            // others out of it.
            for (int r = 0; r < list->count(); ++r) shown << list->item(r)->text();
            list->setCurrentItem(list->findItems(QStringLiteral("Hotbird-13.0E"), Qt::MatchExactly).value(0));
            Child<QPushButton>(d, "okButton")->click();
            return d.result();
        });
        importAction()->trigger();
        QVERIFY(shown.contains("Hotbird-13.0E"));
        for (const QString& name : shown) QVERIFY2(name.endsWith("-13.0E") || name.endsWith("_13.0E"), qPrintable(name));
        QCOMPARE(m_prompt.messages.size(), 1);
        // Only the start is compared, because the number of skipped DVB-S2 entries depends on the
        // installed table.
        QVERIFY(m_prompt.messages[0].text.startsWith(QString("Added %1, updated 0, unchanged 0,").arg(dvbS)));
        QCOMPARE(Cells(view().satList())[0], QString("Hotbird 13.0E/%1").arg(dvbS));
        QCOMPARE(Cells(view().tpList()).size(), dvbS);
        undoRestores(before, satsBefore);
    }
};

// Being static, it registers the class during static initialisation. The .moc include that follows
// is needed because a Q_OBJECT class is defined in a .cpp file.
static RegisterQtTest<TpImportTest> g_Register;
#include "TpImportTest.moc"
