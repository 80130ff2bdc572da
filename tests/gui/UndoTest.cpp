// SPDX-License-Identifier: GPL-3.0-or-later
// Undo, redo and the modified flag in the window: every change through the
// command path is one step, undoing to the file's state clears the flag, the Edit
// menu names the step, and the keys reach it after drags, pastes and receives.
// Mouse events go through the window system, so the view's mouse capture routes them.
#define QTEST_QPA_MOUSE_HANDLING
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "DocumentFixture.h"
#include "GuiFixtures.h"
#include "ModelBuilder.h"
#include "QtTestRegistry.h"
#include "ScriptedPrompt.h"
#include "app/CMainFrame.h"
#include "app/RecentFileList.h"
#include "document/CQuendroDoc.h"
#include "document/FileNames.h"
#include "view/CQuendroView.h"
#include "view/ConnectionCommands.h"
#include "view/ClipboardCommands.h"
#include "core/CommandIds.h"
#include "view/ListDragDrop.h"
#include "core/DemoModel.h"

using korvel::kListRadio;
using korvel::kListTv;
using korvel::test::ModelBuilder;
using korvel::test::Order;

namespace {

// TV A B C D E, radio R S T, FAV 1: C A T, FAV 2: E B; a second satellite with no channels.
ModelBuilder TestModel() {
    ModelBuilder b = korvel::test::AbcdeModel();
    // With no channels this satellite can be deleted, while satellite 0 is in use and its deletion
    // is refused. change() relies on rows 1 and 0 for those two cases.
    b.AddSat(13, "Hotbird", {10971});
    return b;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives an empty array, the same as an empty file, so tests that
    // care about existence ask QFile::exists() as well.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets the process's umask while in scope.
class UmaskScope {
public:
    // umask() sets the new mask and returns the previous one in a single call, which is the only
    // way to learn the old value.
    explicit UmaskScope(mode_t mask) : m_old(::umask(mask)) {}
    // A copy would put the old mask back a second time, possibly while another scope is still
    // meant to hold.
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;
    // Runs on early returns too, so a failed QVERIFY does not leave the changed mask to the tests
    // that follow.
    ~UmaskScope() { ::umask(m_old); }

private:
    mode_t m_old;
};

// Compares every byte of the two structures, including slots no record uses. That is stricter than
// the modified flag, which ignores such bytes: two models can differ here and still save to the
// same file.
bool SameModel(const korvel::Database& a, const korvel::Database& b) {
    return std::memcmp(&a, &b, sizeof(korvel::Database)) == 0;
}

}  // namespace

// Each test starts from the same small list, freshly written and opened by init(). change() holds
// the user actions by name, so a data function only lists names with the label or message count
// expected, and the test body stays the same for all of them. Row numbers throughout refer to that
// starting list, where A to E are TV rows 0 to 4.
class UndoTest : public QObject {
    Q_OBJECT

    ScriptedPrompt m_prompt;
    std::unique_ptr<CMainFrame> m_frame;
    QTemporaryDir m_dir;
    // The same file name serves every test; init() writes it anew.
    QString m_path;

    CQuendroView& view() { return m_frame->view(); }
    CQuendroDoc& doc() { return m_frame->document(); }
    // A reference to the live model, which changes with every command. Tests that compare before
    // and after therefore copy it to the heap first.
    const korvel::Database& db() { return doc().database(); }
    QAction* undoAction() { return view().action(cmd::kEditUndo); }
    QAction* redoAction() { return view().action(cmd::kEditRedo); }

    // Runs the next modal dialog with its line edits set (object name -> text) and confirmed.
    void answerDialog(const std::vector<std::pair<const char*, QString>>& fields) {
        // The fields are captured by value because the dialog opens only after this method has
        // returned.
        m_prompt.dialogActions.push_back([fields](QDialog& dialog) {
            for (const auto& [name, text] : fields) {
                auto* edit = dialog.findChild<QLineEdit*>(name);
                // A misspelt or missing edit rejects the dialog, so the change does not happen and
                // the test fails at its own checks instead of on a null pointer.
                if (!edit) return int(QDialog::Rejected);
                edit->setText(text);
            }
            dialog.accept();
            return dialog.result();
        });
    }

    // Serves both Move to and Go to. The number counts from 1: "4" puts the moved row at index 3.
    void answerNumber(const QString& text) { answerDialog({{"numberEdit", text}}); }

    // Drags the selected rows of source, taken at fromRow, onto row `to` of target (-1: below its rows).
    void drag(QTableView* source, int fromRow, QTableView* target, int to) {
        // visualRect() and rowViewportPosition() give viewport coordinates, so the mouse events
        // have to go to the viewports and not to the tables.
        QWidget* from = source->viewport();
        const QPoint start = source->visualRect(source->model()->index(fromRow, 0)).center();
        const int rows = target->model()->rowCount();
        // For -1 the point lies 5 pixels under the last row: a last row at 40 that is 20 high
        // gives y = 65. An empty list has no last row to measure, so y is 5.
        const QPoint end = to >= 0 ? target->visualRect(target->model()->index(to, 0)).center()
                                   : QPoint(10, rows == 0 ? 5 : target->rowViewportPosition(rows - 1) + target->rowHeight(rows - 1) + 5);
        QTest::mousePress(from, Qt::LeftButton, {}, start);
        // Qt takes a press as a drag only after the pointer has gone startDragDistance() pixels;
        // two more make sure the limit is passed.
        QTest::mouseMove(from, start + QPoint(QApplication::startDragDistance() + 2, 0));
        QVERIFY(view().isDragging());
        // The pointer moves over the target before the release, so that the view can follow it
        // from one list to the other.
        QTest::mouseMove(target->viewport(), end);
        QTest::mouseRelease(target->viewport(), Qt::LeftButton, {}, end);
        QVERIFY(!view().isDragging());
    }

    void select(QTableView* list, const std::vector<int>& rows) {
        // Focus goes to the list as it would with a user's click, before its rows are selected.
        list->setFocus(Qt::OtherFocusReason);
        SelectRows(*list, rows);
    }

    // The changes a user makes, by name; each goes through the window's commands.
    void change(const QString& name) {
        QTableView* channels = view().channelList();
        if (name == "delete channels") {
            select(channels, {1, 2});
            view().action(cmd::kChannelDelete)->trigger();
        } else if (name == "edit one of three selected") {
            select(channels, {0, 1, 2});
            answerDialog({{"nameEdit", "Renamed"}});
            view().action(cmd::kChannelEdit)->trigger();
        } else if (name == "move to") {
            select(channels, {0});
            answerNumber("4");
            view().action(cmd::kChannelMoveTo)->trigger();
        } else if (name == "drag") {
            // Two rows are selected and the drag starts on the second, so the whole selection has
            // to travel, not just the row under the pointer.
            select(channels, {1, 3});
            drag(channels, 3, channels, 0);
        } else if (name == "drag onto favourites") {
            select(channels, {3});
            drag(channels, 3, view().favList(), -1);
        } else if (name == "cut") {
            select(channels, {0, 1});
            view().action(cmd::kCtxChannelCut)->trigger();
        } else if (name == "paste") {
            select(channels, {0, 1});
            view().action(cmd::kCtxChannelCopy)->trigger();
            // The paste goes in at the selected row, so A and B land in front of E.
            select(channels, {4});
            view().action(cmd::kCtxChannelPaste)->trigger();
        } else if (name == "add to favourites") {
            select(channels, {3, 4});
            // The add commands have consecutive ids, one for each favourite list, so + 1 is the
            // second list.
            view().action(cmd::kCtxAddToFav1 + 1)->trigger();
        } else if (name == "delete favourite") {
            select(view().favList(), {0});
            view().action(cmd::kCtxFavDelete)->trigger();
        } else if (name == "delete satellite") {
            select(view().satList(), {1});
            view().action(cmd::kSatDelete)->trigger();
        } else if (name == "receive" || name == "load from URL") {
            ModelBuilder other = TestModel();
            // The received list must differ from the open one, or there would be no change to
            // record; the extra radio channels see to that.
            other.AddChannels(kListRadio, "UVW", 0);
            const auto image = korvel::test::EncodedImage(*other.db);
            if (name == "receive") view().connections().receiveList(image);
            else view().connections().loadListFromUrl(image);
        } else if (name == "satellite in use") {
            select(view().satList(), {0});
            view().action(cmd::kSatDelete)->trigger();
        } else if (name == "move cancelled") {
            select(channels, {0});
            // No dialog answer is queued, so the dialog closes without being accepted.
            view().action(cmd::kChannelMoveTo)->trigger();
        } else if (name == "move in place") {
            select(channels, {2});
            // Row index 2 is number 3, so the channel is sent to the place it already has.
            answerNumber("3");
            view().action(cmd::kChannelMoveTo)->trigger();
        } else if (name == "go to") {
            answerNumber("3");
            view().action(cmd::kChannelGoTo)->trigger();
        } else if (name == "find") {
            view().clipboardCommands().findChannel(true, "D");
        } else if (name == "copy") {
            select(channels, {0, 1});
            view().action(cmd::kCtxChannelCopy)->trigger();
        } else if (name == "wrong-sized receive") {
            // A buffer of 100 bytes does not have the size of a list image. It is turned away
            // without a message and without touching the model.
            view().connections().receiveList(std::vector<std::uint8_t>(100));
        } else {
            // Catches a data row whose name matches no branch; without it a misspelt name would do
            // nothing and look like an action that changes nothing.
            QFAIL(qPrintable("unknown change " + name));
        }
    }

private slots:
    void init() {
        // Replaces the whole prompt, so queued answers and recorded messages both start empty.
        // cleanup() has already destroyed the frame that was using it.
        m_prompt = ScriptedPrompt{};
        m_path = m_dir.filePath("list.qnd");
        QFile::remove(m_path);
        // A backup left by an earlier test would be mistaken for one made by this test.
        // QFile::remove() does not delete a directory, so a test that puts one here has to remove
        // it itself.
        QFile::remove(m_path + "~");
        QVERIFY(WriteModelFile(*TestModel().db, m_path));
        m_frame = std::make_unique<CMainFrame>(m_prompt, CMainFrame::Options{false});
        m_frame->resize(1000, 700);
        m_frame->show();
        QApplication::setActiveWindow(m_frame.get());
        // Shortcuts and keyboard focus work only in the active window, so no test may start before
        // it is active.
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
        QVERIFY(m_frame->processCommandLine({m_path}));
    }
    void cleanup() { m_frame.reset(); }

    // The row of list whose column shows text, or -1.
    static int RowShowing(const QTableView* list, int column, const QString& text) {
        // Stands among the slots, but Qt Test runs only slots without arguments, so this is not
        // taken for a test.
        for (int r = 0; r < list->model()->rowCount(); ++r)
            if (list->model()->index(r, column).data().toString() == text) return r;
        return -1;
    }

    // An add and the delete of what it added, through the window's commands, leave
    // the document unmodified, and Save writes the file as it was, though the model
    // keeps other bytes in slots no record uses.
    void addThenDeleteIsNotModified_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("satellite") << "satellite";
        QTest::newRow("transponder") << "transponder";
        QTest::newRow("favourite entry") << "favourite entry";
    }
    void addThenDeleteIsNotModified() {
        QFETCH(QString, what);
        const QByteArray original = ReadAll(m_path);
        if (what == "satellite") {
            select(view().satList(), {0});
            answerDialog({{"nameEdit", "Added"}});
            view().action(cmd::kSatAdd)->trigger();
            // Looks the new row up by its text, since the test does not assume where the command
            // puts it. The same goes for the transponder below.
            const int added = RowShowing(view().satList(), 0, "Added");
            QVERIFY(added >= 0);
            select(view().satList(), {added});
            view().action(cmd::kSatDelete)->trigger();
        } else if (what == "transponder") {
            // The transponder list follows the selected satellite, and this one has no channels,
            // so nothing stands in the way of the delete.
            select(view().satList(), {1});
            answerDialog({{"freqEdit", "12999"}, {"symbolRateEdit", "27500"}});
            view().action(cmd::kTpAdd)->trigger();
            const int added = RowShowing(view().tpList(), 0, "12999");
            QVERIFY(added >= 0);
            select(view().tpList(), {added});
            view().action(cmd::kTpDelete)->trigger();
        } else {
            // D joins FAV 1 (C A T) at its end and leaves it again.
            view().ShowFav(0);
            select(view().channelList(), {3});
            view().action(cmd::kCtxAddToFav1)->trigger();
            // Three entries become four, which makes the new one row 3, the row selected and
            // deleted next.
            QCOMPARE(view().favList()->model()->rowCount(), 4);
            select(view().favList(), {3});
            view().action(cmd::kCtxFavDelete)->trigger();
            QCOMPARE(view().favList()->model()->rowCount(), 3);
        }
        QVERIFY(m_prompt.messages.isEmpty());
        QVERIFY(doc().canUndo());
        // Two steps are in the history and yet the flag is clear: it follows what Save would
        // write, not how many commands have run.
        QVERIFY(!doc().isModified());
        QVERIFY(!m_frame->isWindowModified());
        QVERIFY(m_frame->onFileSave());
        // Byte equality shows that what the add and delete left behind in unused slots does not
        // reach the file.
        QCOMPARE(ReadAll(m_path), original);
        // Undoing the delete brings back what Save would write differently.
        undoAction()->trigger();
        QVERIFY(doc().isModified());
    }

    // A command that stops part way is named by what it did, not by what was selected.
    void stepNamesWhatItDid_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<std::vector<int>>("rows");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("messages");
        // Thor's second transponder carries a channel.
        QTest::newRow("three transponders, the second in use")
            << "transponders" << std::vector<int>{0, 1, 2} << "Delete transponder" << 1;
        QTest::newRow("two free transponders") << "transponders" << std::vector<int>{0, 2} << "Delete 2 transponders" << 0;
        // TV row 2 names no channel: deleting stops there.
        QTest::newRow("three channels, the second naming none")
            << "channels" << std::vector<int>{1, 2, 3} << "Delete channel" << 0;
        QTest::newRow("three channels") << "channels" << std::vector<int>{0, 3, 4} << "Delete 3 channels" << 0;
    }
    void stepNamesWhatItDid() {
        QFETCH(QString, what);
        QFETCH(std::vector<int>, rows);
        QFETCH(QString, label);
        QFETCH(int, messages);
        ModelBuilder b = TestModel();
        // AddSat() returns the satellite's index, used further down as its row in the list.
        const int thor = b.AddSat(1, "Thor", {10872, 11216, 12169});
        // Puts a radio channel on 11216, the second of Thor's three transponders, so that one
        // cannot be deleted.
        b.AddChannel(kListRadio, "U", b.AddTuning(11216, 27500, false, 1));
        // Points TV row 2 at a service slot no channel fills, but only for the case that selects
        // rows 1 to 3. Row 1 is deleted, row 2 stops the command and row 3 is never reached, so
        // the label speaks of one channel.
        if (rows == std::vector<int>{1, 2, 3}) b.db->m_ServiceTable[kListTv].entry[2] = korvel::kMaxService - 1;
        doc().loadModel(*b.db);
        // The model was replaced directly in the document, not by a command, so the view has to be
        // told to read it again before rows are selected.
        view().refreshAll();
        if (what == "transponders") {
            select(view().satList(), {thor});
            select(view().tpList(), rows);
            view().action(cmd::kTpDelete)->trigger();
        } else {
            select(view().channelList(), rows);
            view().action(cmd::kChannelDelete)->trigger();
        }
        // The refused transponder brings up one message; a stop at an empty channel row passes
        // silently.
        QCOMPARE(m_prompt.messages.size(), messages);
        QCOMPARE(doc().undoLabel(), label);
        QCOMPARE(undoAction()->text(), "Undo " + label);
        undoAction()->trigger();
        QCOMPARE(redoAction()->text(), "Redo " + label);
    }

    // Undo and redo leave the lists the step did not touch as they were: here a
    // channel delete leaves the satellite and transponder lists where they stand.
    void untouchedListsKeepTheirPlace_data() {
        QTest::addColumn<bool>("satSelected");
        QTest::newRow("satellite selected, scrolled out of view") << true;
        QTest::newRow("no satellite selected") << false;
    }
    void untouchedListsKeepTheirPlace() {
        QFETCH(bool, satSelected);
        auto model = std::make_unique<korvel::Database>();
        // A small model would fit in the window with nothing to scroll; the largest one gives the
        // scroll bars a range.
        korvel::MakeMaxModel(*model);
        doc().loadModel(*model);
        view().refreshAll();
        QTableView* sats = view().satList();
        QTableView* tps = view().tpList();
        if (satSelected) select(sats, {0});
        sats->scrollToBottom();
        tps->scrollToBottom();
        // Lets pending layout and scroll updates finish, so the positions read next are the
        // settled ones.
        QCoreApplication::processEvents();
        const int satTop = sats->verticalScrollBar()->value();
        const int tpTop = tps->verticalScrollBar()->value();
        // A precondition of the test: if the list stood at 0, a jump back to the top would go
        // unnoticed.
        QVERIFY(satTop > 0);
        // With no satellite selected the transponder list may have nothing to scroll, so its
        // position has to be above 0 only in the other case.
        QVERIFY(!satSelected || tpTop > 0);
        const std::vector<int> satRows = SelectedRows(*sats);

        select(view().channelList(), {5});
        view().action(cmd::kChannelDelete)->trigger();
        QCOMPARE(doc().undoLabel(), QString("Delete channel"));
        // Ends on an undo on purpose: the deleted channel has to be back for the check after the
        // loop. With a satellite selected, row 0 is out of view all along, so restoring the
        // selection must not scroll to it.
        for (QAction* step : {undoAction(), redoAction(), undoAction()}) {
            step->trigger();
            QCoreApplication::processEvents();
            QCOMPARE(sats->verticalScrollBar()->value(), satTop);
            QCOMPARE(SelectedRows(*sats), satRows);
            QCOMPARE(tps->verticalScrollBar()->value(), tpTop);
            QCOMPARE(SelectedRows(*tps), std::vector<int>{});
        }
        // The list the step touched shows its rows: the channel is back and selected.
        QCOMPARE(SelectedRows(*view().channelList()), std::vector<int>{5});
    }

    // A step that changes what a list shows without rows of its own there (a satellite
    // renamed under its channels) leaves that list where the user had it.
    void renameKeepsTheChannelListsPlace() {
        auto model = std::make_unique<korvel::Database>();
        korvel::MakeMaxModel(*model);
        doc().loadModel(*model);
        view().refreshAll();
        QTableView* channels = view().channelList();
        channels->scrollToBottom();
        QCoreApplication::processEvents();
        const int top = channels->verticalScrollBar()->value();
        QVERIFY(top > 0);
        EditModel(view(), QStringLiteral("Edit satellite"), [](korvel::Database& db) {
            // Changes the text of every satellite name but adds, removes and moves no row, so the
            // channel list has a reason to repaint and none to scroll.
            for (auto& sat : db.m_Sat) sat.name[0] = 'Z';
        });
        for (QAction* step : {undoAction(), redoAction(), undoAction()}) {
            step->trigger();
            QCoreApplication::processEvents();
            QCOMPARE(channels->verticalScrollBar()->value(), top);
        }
    }

    void eachChangeIsOneStep_data() {
        QTest::addColumn<QString>("name");
        // Must equal undoLabel() exactly. Delete labels carry the number of rows, while moves,
        // drags and cuts read "channels" even for one: "move to" takes a single row.
        QTest::addColumn<QString>("label");
        QTest::newRow("delete channels") << "delete channels" << "Delete 2 channels";
        // The channel dialog edits one channel, however many rows are selected.
        QTest::newRow("edit one of three selected") << "edit one of three selected" << "Edit channel";
        QTest::newRow("move to") << "move to" << "Move channels";
        QTest::newRow("drag") << "drag" << "Drag channels";
        // Dropping on the favourites and using the menu command are the same kind of step, so they
        // share a label.
        QTest::newRow("drag onto favourites") << "drag onto favourites" << "Add to favourite list";
        QTest::newRow("cut") << "cut" << "Cut channels";
        QTest::newRow("paste") << "paste" << "Paste channels";
        QTest::newRow("add to favourites") << "add to favourites" << "Add to favourite list";
        QTest::newRow("delete favourite") << "delete favourite" << "Delete from favourite list";
        QTest::newRow("delete satellite") << "delete satellite" << "Delete satellite";
        QTest::newRow("receive") << "receive" << "Receive list from Tarvio";
        QTest::newRow("load from URL") << "load from URL" << "Load list from URL";
    }
    // Each change marks the document and is one step; undoing it gives back the
    // file's model exactly and clears the flag; redoing gives the change again.
    void eachChangeIsOneStep() {
        QFETCH(QString, name);
        QFETCH(QString, label);
        // A copy, because db() refers to the model that change() is about to alter.
        const auto opened = std::make_unique<korvel::Database>(db());
        QVERIFY(!doc().isModified());
        QVERIFY(!undoAction()->isEnabled());
        change(name);
        // A refused command would show a message; this rules that out before the step itself is
        // judged.
        QVERIFY(m_prompt.messages.isEmpty());
        QVERIFY(doc().isModified());
        QVERIFY(!SameModel(db(), *opened));
        QCOMPARE(doc().undoLabel(), label);
        const auto changed = std::make_unique<korvel::Database>(db());

        undoAction()->trigger();
        QVERIFY(SameModel(db(), *opened));
        QVERIFY(!doc().isModified());
        QVERIFY(!doc().canUndo());  // one step, however many rows it touched
        QCOMPARE(doc().redoLabel(), label);
        // The model comparison says nothing about the window, so this checks that the list was
        // filled again with its five channels.
        QCOMPARE(view().channelList()->model()->rowCount(), 5);

        redoAction()->trigger();
        QVERIFY(SameModel(db(), *changed));
        QVERIFY(doc().isModified());
        // Undoing once more shows that the flag also clears after a redo, not just on the first
        // way back.
        undoAction()->trigger();
        QVERIFY(!doc().isModified());
    }

    void unchangedModelRecordsNothing_data() {
        QTest::addColumn<QString>("name");
        // Only the refused satellite delete tells the user anything; the other actions end without
        // a message.
        QTest::addColumn<int>("messages");
        QTest::newRow("delete of a satellite in use") << "satellite in use" << 1;
        QTest::newRow("move cancelled") << "move cancelled" << 0;
        QTest::newRow("move to where it stands") << "move in place" << 0;
        QTest::newRow("go to") << "go to" << 0;
        QTest::newRow("find") << "find" << 0;
        QTest::newRow("copy") << "copy" << 0;
        QTest::newRow("wrong-sized receive") << "wrong-sized receive" << 0;
    }
    void unchangedModelRecordsNothing() {
        QFETCH(QString, name);
        QFETCH(int, messages);
        change(name);
        QCOMPARE(m_prompt.messages.size(), messages);
        QVERIFY(!doc().isModified());
        // Even a step without effect would fail here: the history has to be empty, not merely the
        // flag clear.
        QVERIFY(!doc().canUndo());
        QVERIFY(!undoAction()->isEnabled());
    }

    // A channel dragged onto its identical copy changes nothing Save writes or the
    // lists show (D is in no favourite list): no step is recorded and the document
    // stays as saved.
    void dragOntoAnIdenticalCopyRecordsNothing() {
        QTableView* channels = view().channelList();
        QCOMPARE(channels->model()->index(3, 1).data().toString(), QString("D"));
        select(channels, {3});
        view().action(cmd::kCtxChannelCopy)->trigger();
        select(channels, {4});
        view().action(cmd::kCtxChannelPaste)->trigger();
        // The copy stands directly under the original: D at rows 3 and 4, with E after them.
        QCOMPARE(channels->model()->index(4, 1).data().toString(), QString("D"));
        // Saving moves the clean point past the paste, so any flag seen later can come only from
        // the drag.
        QVERIFY(m_frame->onFileSave());
        const QString label = doc().undoLabel();
        const QByteArray saved = ReadAll(m_path);

        select(channels, {4});
        drag(channels, 4, channels, 3);
        QVERIFY(!doc().isModified());
        // The label is still that of the paste, so the drag has added nothing on top of it.
        QCOMPARE(doc().undoLabel(), label);
        QVERIFY(m_frame->onFileSave());
        QCOMPARE(ReadAll(m_path), saved);
    }

    // The clean point moves with Save; undo and redo across it mark the document again.
    void saveMovesCleanPoint() {
        change("move to");
        QVERIFY(m_frame->onFileSave());
        QVERIFY(!doc().isModified());
        // Goes back to the order A B C D E, which was once the saved state. The file now holds B C
        // D A E, so the document counts as modified.
        undoAction()->trigger();
        QVERIFY(doc().isModified());
        redoAction()->trigger();
        QVERIFY(!doc().isModified());
        // Begins at the saved state, so a single undo is enough to reach the clean point again.
        change("drag");
        undoAction()->trigger();
        QVERIFY(!doc().isModified());
    }

    void newAndOpenStartEmptyHistory_data() {
        QTest::addColumn<bool>("open");
        QTest::newRow("new") << false;
        QTest::newRow("open") << true;
    }
    void newAndOpenStartEmptyHistory() {
        QFETCH(bool, open);
        change("delete channels");
        // Answers the question about saving the changes. With No the file keeps its contents, so
        // opening it again gives the list without the deletion.
        m_prompt.answers = {UserPrompt::Answer::No};
        if (open) {
            QVERIFY(m_frame->openDocumentFile(m_path));
        } else {
            m_frame->onFileNew();
        }
        QCOMPARE(m_prompt.questions.size(), 1);
        QVERIFY(!doc().isModified());
        QVERIFY(!doc().canUndo());
        // Redo has to be emptied as well as undo: its steps belong to a model that is no longer
        // loaded.
        QVERIFY(!doc().canRedo());
        QVERIFY(!undoAction()->isEnabled());
        QCOMPARE(undoAction()->text(), QString("Undo"));
    }

    // A reorder alone is a change worth asking about.
    void closingAfterReorderAsks() {
        change("drag");
        m_prompt.answers = {UserPrompt::Answer::Cancel};
        // Cancel keeps the window open, and close() reports that by returning false.
        QVERIFY(!m_frame->close());
        QCOMPARE(m_prompt.questions.size(), 1);
        QCOMPARE(m_prompt.questions[0].text, QString("Save changes to %1?").arg(QDir::toNativeSeparators(m_path)));
        undoAction()->trigger();
        QVERIFY(m_frame->close());
        // Still the one question from before: once the reorder is undone nothing is left to save
        // and the window closes without asking.
        QCOMPARE(m_prompt.questions.size(), 1);
    }

    void editMenuNamesTheStep() {
        QList<QAction*> menus = m_frame->menuBar()->actions();
        QCOMPARE(menus[1]->text(), QString("&Edit"));
        QCOMPARE(menus[1]->menu()->objectName(), QString("editMenu"));
        // The list comparison covers order and number, so a further entry in the Edit menu would
        // fail here.
        QCOMPARE(menus[1]->menu()->actions(), (QList<QAction*>{undoAction(), redoAction()}));
        QCOMPARE(undoAction()->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
        QCOMPARE(redoAction()->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
        QVERIFY(m_frame->toolBar()->actions().contains(undoAction()));
        QVERIFY(!undoAction()->icon().isNull());
        QCOMPARE(undoAction()->statusTip(), QString("Undo the last change"));
        QCOMPARE(undoAction()->text(), QString("Undo"));
        QVERIFY(!undoAction()->isEnabled());

        change("move to");
        QCOMPARE(undoAction()->text(), QString("Undo Move channels"));
        QVERIFY(undoAction()->isEnabled());
        QCOMPARE(redoAction()->text(), QString("Redo"));
        QVERIFY(!redoAction()->isEnabled());
        // A second step on top of the move; the undos that follow then have two names to walk back
        // through.
        select(view().channelList(), {0, 2, 4});
        view().action(cmd::kChannelDelete)->trigger();
        QCOMPARE(undoAction()->text(), QString("Undo Delete 3 channels"));
        undoAction()->trigger();
        // Undo now names the move, the step under the one just undone, and redo names the delete.
        // After one more undo the redo text falls back to the move.
        QCOMPARE(undoAction()->text(), QString("Undo Move channels"));
        QCOMPARE(redoAction()->text(), QString("Redo Delete 3 channels"));
        QVERIFY(redoAction()->isEnabled());
        undoAction()->trigger();
        QCOMPARE(redoAction()->text(), QString("Redo Move channels"));
        QVERIFY(!undoAction()->isEnabled());
        // A new change ends what could be redone.
        change("drag");
        QVERIFY(!redoAction()->isEnabled());
    }

    // Undo selects the rows the step took from where they stood; redo where they went.
    void undoShowsTouchedRows() {
        select(view().channelList(), {0});
        answerNumber("4");
        view().action(cmd::kChannelMoveTo)->trigger();
        QCOMPARE(QString::fromStdString(Order(db(), kListTv)), QString("BCDAE"));
        const std::vector<int> after = SelectedRows(*view().channelList());
        // Clears the selection and switches to the radio list, so the undo has to bring back both
        // the TV list and the selected row by itself.
        select(view().channelList(), {});
        view().setCurList(kListRadio);
        undoAction()->trigger();
        QCOMPARE(view().curList(), kListTv);
        QCOMPARE(QString::fromStdString(Order(db(), kListTv)), QString("ABCDE"));
        QCOMPARE(view().channelList()->model()->index(0, 1).data().toString(), QString("A"));
        // A was taken from row 0 and is selected there again; the redo that follows selects the
        // row it went to.
        QCOMPARE(SelectedRows(*view().channelList()), std::vector<int>{0});
        redoAction()->trigger();
        QCOMPARE(SelectedRows(*view().channelList()), after);
    }

    // With two satellites selected the transponder list keeps the one it shows; undo
    // and redo of a change to its transponders show its rows as they now are.
    void undoRefillsTheTransponderListOfSeveralSatellites() {
        QTableView* tps = view().tpList();
        select(view().satList(), {0});
        // The first satellite is selected alone beforehand, so the transponder list is showing its
        // rows when the second one joins the selection.
        select(view().satList(), {0, 1});
        // Counts the sections of the view's header, not the model's rows. The header follows the
        // model's change signals, so a list that was never told of a change is noticed.
        QCOMPARE(tps->verticalHeader()->count(), 2);
        m_prompt.dialogActions.push_back([](QDialog& dialog) {
            dialog.findChild<QLineEdit*>("freqEdit")->setText("12345");
            dialog.findChild<QLineEdit*>("symbolRateEdit")->setText("27500");
            dialog.accept();
            return dialog.result();
        });
        view().action(cmd::kTpAdd)->trigger();
        QCOMPARE(tps->verticalHeader()->count(), 3);
        undoAction()->trigger();
        // A refill that reset the satellite selection would also change which transponders are
        // shown, so both rows must still be selected.
        QCOMPARE(SelectedRows(*view().satList()), (std::vector<int>{0, 1}));
        QCOMPARE(tps->verticalHeader()->count(), 2);
        redoAction()->trigger();
        QCOMPARE(tps->verticalHeader()->count(), 3);
    }

    void keysInTheWindow_data() {
        QTest::addColumn<QString>("name");
        // Redo has two shortcuts, and the rows between them use both.
        QTest::addColumn<QKeySequence>("redoKey");
        QTest::newRow("drag, Ctrl+Y") << "drag" << QKeySequence(Qt::ControlModifier | Qt::Key_Y);
        QTest::newRow("paste, Ctrl+Shift+Z") << "paste" << QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z);
        QTest::newRow("receive, Ctrl+Y") << "receive" << QKeySequence(Qt::ControlModifier | Qt::Key_Y);
    }
    void keysInTheWindow() {
        QFETCH(QString, name);
        QFETCH(QKeySequence, redoKey);
        const auto opened = std::make_unique<korvel::Database>(db());
        change(name);
        const auto changed = std::make_unique<korvel::Database>(db());
        QWidget* focus = view().channelList();
        // Puts focus on a list inside the window, so the shortcuts are tried with a child widget
        // holding the keyboard, as after a drag or a paste.
        focus->setFocus(Qt::OtherFocusReason);
        QTest::keySequence(m_frame.get(), QKeySequence(Qt::ControlModifier | Qt::Key_Z));
        QVERIFY(SameModel(db(), *opened));
        QVERIFY(!doc().isModified());
        QTest::keySequence(m_frame.get(), redoKey);
        QVERIFY(SameModel(db(), *changed));
        QVERIFY(doc().isModified());
    }

    // The first save over the opened file keeps it as NAME~; later saves keep that
    // backup; a new file has none; a backup that cannot be made stops the save.
    void backupOnFirstSave_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("first save keeps the file") << "first";
        QTest::newRow("second save keeps the first backup") << "second";
        QTest::newRow("save as a new file") << "new file";
        QTest::newRow("through a link") << "link";
        QTest::newRow("private file") << "private";
        QTest::newRow("backup impossible") << "blocked";
    }
    void backupOnFirstSave() {
        QFETCH(QString, how);
        const QByteArray original = ReadAll(m_path);
        const QString backup = m_path + "~";
        const QString target = m_dir.filePath("target.qnd");
        // The temporary folder outlives a data row, and init() clears only list.qnd and its
        // backup, so the other names used here are cleared by hand.
        QFile::remove(target);
        QFile::remove(target + "~");
        QFile::remove(m_dir.filePath("link.qnd"));
        QFile::remove(m_dir.filePath("fresh.qnd"));
        if (how == "link") {
            QVERIFY(QFile::rename(m_path, target));
            // The document is already open under m_path. Turning that name into a link now makes
            // the save follow it to target.qnd.
            QVERIFY(QFile::link(target, m_path));
        }
        // A directory with the backup's name takes its place, so no file can be created there.
        if (how == "blocked") QVERIFY(QDir().mkdir(backup));
        // A usual umask: a backup made as a new file would be readable by all.
        const UmaskScope usualUmask(022);
        if (how == "private") QCOMPARE(::chmod(QFile::encodeName(m_path).constData(), 0600), 0);
        change("move to");
        if (how == "new file") {
            m_prompt.fileNames = {m_dir.filePath("fresh.qnd")};
            QVERIFY(m_frame->onFileSaveAs());
            // Nothing stood under this name before, so there was nothing to keep.
            QVERIFY(!QFile::exists(m_dir.filePath("fresh.qnd~")));
            change("drag");
            QVERIFY(m_frame->onFileSave());
            // The second save does overwrite a file, but one this session wrote itself, so it gets
            // no backup either.
            QVERIFY(!QFile::exists(m_dir.filePath("fresh.qnd~")));
            QCOMPARE(ReadAll(m_path), original);
            return;
        }
        const bool saved = m_frame->onFileSave();
        if (how == "blocked") {
            QVERIFY(!saved);
            QCOMPARE(m_prompt.messages.size(), 1);
            QVERIFY(m_prompt.messages[0].text.contains("backup"));
            // The save stops before the list file is touched: its old contents are intact and the
            // document stays modified, so the change is not lost.
            QCOMPARE(ReadAll(m_path), original);
            QVERIFY(doc().isModified());
            // init() cannot remove a directory with QFile::remove(), so it has to go here.
            QVERIFY(QDir().rmdir(backup));
            return;
        }
        QVERIFY(saved);
        if (how == "link") {
            // The backup is of the file the link leads to, beside it.
            QCOMPARE(ReadAll(target + "~"), original);
            // Nothing may appear next to the link itself, where the name list.qnd~ would suggest a
            // backup of the link.
            QVERIFY(!QFile::exists(backup));
            return;
        }
        QCOMPARE(ReadAll(backup), original);
        const QByteArray first = ReadAll(m_path);
        // Guards the comparison of the backup: if the save had written the same bytes, a backup
        // taken after it would pass unnoticed.
        QVERIFY(first != original);
        if (how == "private") {
            // Nobody else may read the backup of a list nobody else may read.
            for (const QString& file : {backup, m_path}) {
                struct stat st{};
                QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
                // The mask 07777 keeps the permission bits with setuid, setgid and sticky, and
                // drops the file type that st_mode also holds.
                QCOMPARE(st.st_mode & 07777, mode_t(0600));
            }
        }
        if (how == "second") {
            change("drag");
            QVERIFY(m_frame->onFileSave());
            QVERIFY(ReadAll(m_path) != first);
            // The backup still holds the file as it was opened, not the result of the first save,
            // which the second one has just replaced.
            QCOMPARE(ReadAll(backup), original);
            // Opening again starts a new session: its first save keeps the file as it then was.
            QVERIFY(m_frame->openDocumentFile(m_path));
            const QByteArray reopened = ReadAll(m_path);
            change("cut");
            QVERIFY(m_frame->onFileSave());
            // Opening again makes the next save a first save, so the old backup gives way to the
            // file as saved after the drag.
            QCOMPARE(ReadAll(backup), reopened);
        }
    }

    void fileNameBytesRoundTrip_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QByteArray("/tmp/list.qnd");
        QTest::newRow("utf-8") << QByteArray("/tmp/caf\xc3\xa9.qnd");
        QTest::newRow("latin-1") << QByteArray("/tmp/caf\xe9.qnd");
        // A three-byte sequence that ends after two bytes, so the decoder runs out of input in the
        // middle of a character.
        QTest::newRow("cut sequence") << QByteArray("a\xe2\x82");
        // The literal is split because a hex escape takes in every hex digit that follows, and the
        // b would become part of it.
        QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf" "b");
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xb3\xa9");
        QTest::newRow("four-byte") << QByteArray("\xf0\x9f\x93\xba.qnd");
    }
    void fileNameBytesRoundTrip() {
        QFETCH(QByteArray, bytes);
        // Compares bytes, not text: decoding has to keep enough of an invalid sequence for
        // encoding to rebuild it exactly.
        QCOMPARE(EncodeFileName(DecodeFileName(bytes)), bytes);
    }

    // A Latin-1 name opens from the command line, the recent list and a drop, and saves back to itself.
    void nonUtf8FileName() {
        // Joined as bytes, since the lone e9 is not valid UTF-8 and an ordinary conversion from
        // text would not give this name.
        const QByteArray bytes = QFile::encodeName(m_dir.path()) + "/caf\xe9.qnd";
        QVERIFY(WriteModelFile(*TestModel().db, DecodeFileName(bytes)));
        const QString name = DecodeFileName(bytes);
        QVERIFY(m_frame->processCommandLine({name}));
        QVERIFY(m_prompt.messages.isEmpty());
        // The title shows the byte as a readable é, though the path kept inside must still lead
        // back to the raw byte.
        QCOMPARE(m_frame->windowTitle(), QString("KORVEL 2.0 - caf\u00e9.qnd"));
        QCOMPARE(view().channelList()->model()->rowCount(), 5);
        change("move to");
        QVERIFY(m_frame->onFileSave());
        struct stat st{};
        // Asks the system with the raw bytes, so a backup written under a converted spelling of
        // the name would not be found.
        QCOMPARE(::stat(QByteArray(bytes + "~").constData(), &st), 0);
        QCOMPARE(RecentFileList().files().value(0), name);
        QVERIFY(m_frame->recentFileMenu()->actions().contains(m_frame->action(cmd::kFileMru1)));
        QCOMPARE(m_frame->action(cmd::kFileMru1)->text(), "&1 " + QString::fromLatin1(bytes));

        // Empties the window first, so the path and order checked next can come only from the
        // recent list entry.
        m_frame->onFileNew();
        m_frame->action(cmd::kFileMru1)->trigger();
        QCOMPARE(doc().pathName(), name);
        // The order after the move shows that the save went to this very file and not to one with
        // a similar name.
        QCOMPARE(QString::fromStdString(Order(db(), kListTv)), QString("BCDAE"));

        m_frame->onFileNew();
        QMimeData mime;
        // The byte is percent-encoded as %E9 while the slashes stay as they are, so the URL
        // carries the name without any text conversion.
        mime.setUrls({QUrl(QString::fromLatin1("file://" + bytes.toPercentEncoding("/")))});
        // Sent before the drop, as in a real drag, where a window first sees the data enter.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_frame.get(), &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_frame.get(), &drop);
        QVERIFY(m_prompt.messages.isEmpty());
        QCOMPARE(doc().pathName(), name);
        // Qt's own directory walk cannot see these names: the temporary folder needs them gone.
        ::unlink(bytes.constData());
        ::unlink(QByteArray(bytes + "~").constData());
    }
};

// A static object, so the class is registered during static initialisation without any test list
// having to name it here.
static RegisterQtTest<UndoTest> g_Register;
#include "UndoTest.moc"
