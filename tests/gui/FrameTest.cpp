// SPDX-License-Identifier: GPL-3.0-or-later
// The main frame: title, save prompt, opening and saving files, recent files,
// dropped files, the toolbar and the About box.
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

#include "DocumentFixture.h"
#include "GuiFixtures.h"
#include "QtTestRegistry.h"
#include "ScriptedPrompt.h"
#include "app/CMainFrame.h"
#include "app/RecentFileList.h"
#include "core/ImageCodec.h"
#include "core/QndFile.h"
#include "document/CQuendroDoc.h"
#include "view/CQuendroView.h"
#include "view/ConnectionCommands.h"

// Drives a real main frame through its commands and checks what comes out: window title, list
// rows, files on disk and the questions and messages raised. A case first queues answers, file
// names or dialog actions in the scripted prompt, then triggers a command, then reads what the
// prompt recorded. Each case starts with a new frame and a new prompt, while the temporary
// directory and the small model file in it are shared by all cases. The metatype declaration lets
// prompt answers be used as a column of test data.
Q_DECLARE_METATYPE(UserPrompt::Answer)

namespace {

// Gives an empty array when the file cannot be opened, so a missing file and an empty one look
// alike to the caller.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class FrameTest : public QObject {
    Q_OBJECT

    ScriptedPrompt m_prompt;
    // Built on m_prompt, so it is declared after it and destroyed before it; cleanup() already
    // drops it after each case.
    std::unique_ptr<CMainFrame> m_frame;
    // Lives as long as the test object, so files left by one case or data row are still there for
    // the next. Cases that reuse a name remove the file first.
    QTemporaryDir m_dir;
    // Written once by initTestCase() with three satellites. Cases open or copy it but save under
    // other names, so its content stays the same for all of them.
    QString m_smallPath;

    // Goes through the current frame at each call, so it stays right after a case replaces
    // m_frame.
    CQuendroDoc& doc() { return m_frame->document(); }
    // Counts the rows of the satellite list, not m_nSatCount, so a check with it also covers the
    // refresh of the view.
    int satRows() { return m_frame->view().satList()->model()->rowCount(); }

    // QVERIFY returns from this helper alone, but the failure is recorded, and Qt Test does not
    // run a case whose init() failed.
    void makeFrame() {
        m_frame = std::make_unique<CMainFrame>(m_prompt, CMainFrame::Options{false});
        QVERIFY(m_frame->processCommandLine({}));
    }

private slots:
    void initTestCase() {
        auto db = std::make_unique<korvel::Database>();
        MakeSmallModel(*db);
        m_smallPath = m_dir.filePath("small.qnd");
        QVERIFY(WriteModelFile(*db, m_smallPath));
    }
    void init() {
        // Assigning a new prompt drops unused answers and old messages while the object keeps its
        // address, so counts such as messages.size() start from zero in each case.
        m_prompt = ScriptedPrompt();
        makeFrame();
    }
    void cleanup() { m_frame.reset(); }

    void title() {
        QCOMPARE(m_frame->windowTitle(), QString("KORVEL 2.0 - Untitled"));
        QVERIFY(m_frame->openDocumentFile(m_smallPath));
        // The file was opened by its full path, but the title shows just the file name.
        QCOMPARE(m_frame->windowTitle(), QString("KORVEL 2.0 - small.qnd"));
        m_frame->onFileNew();
        QCOMPARE(m_frame->windowTitle(), QString("KORVEL 2.0 - Untitled"));
    }

    void commandLineOpensFile() {
        // The new frame is built before the assignment destroys the one from init(), so two frames
        // exist for a moment.
        m_frame = std::make_unique<CMainFrame>(m_prompt, CMainFrame::Options{false});
        QVERIFY(m_frame->processCommandLine({m_smallPath}));
        QCOMPARE(satRows(), 3);
        QVERIFY(!m_frame->processCommandLine({m_dir.filePath("missing.qnd")}));
        // A single message in total: the missing file was reported, and the successful open before
        // it said nothing.
        QCOMPARE(m_prompt.messages.size(), 1);
    }

    // Each way of discarding a modified document asks, and each answer does what it says.
    void savePrompt_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<UserPrompt::Answer>("answer");
        QTest::addColumn<bool>("discarded");
        QTest::addColumn<bool>("saved");
        // Five ways times three answers make fifteen rows. "discarded" means the edited document
        // may go, "saved" that its file on disk changes: Yes gives both, No just the first, Cancel
        // neither.
        for (const char* how : {"new", "open", "drop", "recent", "close"}) {
            QTest::addRow("%s yes", how) << how << UserPrompt::Answer::Yes << true << true;
            QTest::addRow("%s no", how) << how << UserPrompt::Answer::No << true << false;
            QTest::addRow("%s cancel", how) << how << UserPrompt::Answer::Cancel << false << false;
        }
    }
    void savePrompt() {
        QFETCH(QString, how);
        QFETCH(UserPrompt::Answer, answer);
        QFETCH(bool, discarded);
        QFETCH(bool, saved);
        const QString edited = m_dir.filePath("edited.qnd");
        // QFile::copy does not overwrite, so without the removal a row would start from the file
        // that an earlier Yes row had saved.
        QFile::remove(edited);
        QFile::copy(m_smallPath, edited);
        const QString other = m_dir.filePath("other.qnd");
        QFile::remove(other);
        {
            // An empty model, so that zero satellite rows later show that the edited document has
            // been replaced.
            auto empty = std::make_unique<korvel::Database>();
            QVERIFY(WriteModelFile(*empty, other));
        }
        QVERIFY(m_frame->openDocumentFile(other));  // puts it on the recent list
        // Opened second, so it stands first on the recent list and the other file second, where
        // the "recent" row expects it.
        QVERIFY(m_frame->openDocumentFile(edited));
        const QByteArray before = ReadAll(edited);
        // Goes from three satellites to two. Two rows therefore mean the edited document is still
        // open, and the saved file must differ from the copy.
        EditModel(m_frame->view(), "Edit", [](korvel::Database& db) { db.m_nSatCount = 2; });
        m_prompt.answers = {answer};
        m_frame->show();

        if (how == "new") {
            m_frame->onFileNew();
        } else if (how == "open") {
            m_prompt.fileNames = {other};
            m_frame->onFileOpen();
        } else if (how == "drop") {
            // May live on the stack because sendEvent delivers the event before it returns; it has
            // to outlast both the enter and the drop.
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(other)});
            // A drop reaches the window that accepted the drag's entry.
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_frame.get(), &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_frame.get(), &drop);
        } else if (how == "recent") {
            QCOMPARE(m_frame->recentFiles().files().value(1), QFileInfo(other).absoluteFilePath());
            // Command 57616 is the first recent file, so 57617 opens the second, which the line
            // above checked to be the other file.
            m_frame->action(57617)->trigger();
        } else {
            // close() returns whether the window accepted the closing, so it is false for Cancel
            // alone.
            QCOMPARE(m_frame->close(), discarded);
        }
        QCOMPARE(m_prompt.questions.size(), 1);
        QCOMPARE(m_prompt.questions[0].text, QString("Save changes to %1?").arg(QFileInfo(edited).absoluteFilePath()));
        QCOMPARE(m_prompt.questions[0].caption, QString("Quendro"));
        QVERIFY(m_prompt.messages.isEmpty());
        QCOMPARE(ReadAll(edited) != before, saved);
        // Closing loads no other document, so the path and row checks would not tell the answers
        // apart there.
        if (how != "close") {
            QCOMPARE(doc().pathName() == QFileInfo(edited).absoluteFilePath(), !discarded);
            QCOMPARE(satRows(), discarded ? 0 : 2);
        }
        // After a close the document is still the edited one, so just a save clears its flag:
        // "close no" stays modified. In the other ways a new document takes its place, so "new no"
        // ends unmodified and Cancel alone keeps the flag.
        QCOMPARE(doc().isModified(), how == "close" ? !saved : !discarded);
    }

    void unmodifiedDocumentIsNotAskedAbout() {
        QVERIFY(m_frame->openDocumentFile(m_smallPath));
        m_frame->onFileNew();
        QVERIFY(m_frame->close());
        QVERIFY(m_prompt.questions.isEmpty());
    }

    // A file that is not a channel database is refused; what was open stays open.
    void wrongTagKeepsDocument() {
        QVERIFY(m_frame->openDocumentFile(m_smallPath));
        // Starts from a valid file and changes one byte of the tag, so nothing else can be the
        // cause of the refusal.
        QByteArray bytes = ReadAll(m_smallPath);
        bytes[3] = 0x32;  // "V002"
        const QString bad = m_dir.filePath("bad.qnd");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // Taken after the good file was opened, to show that the refused one is not added.
        const QStringList recent = m_frame->recentFiles().files();
        EditModel(m_frame->view(), "Edit channel",
                  [](korvel::Database& db) { korvel::SetName(db.m_Service[0].name, "Unsaved"); });
        // No gives leave to drop the edit, yet the document must still be there and modified
        // afterwards, because the new file could not be loaded.
        m_prompt.answers = {UserPrompt::Answer::No};
        QVERIFY(!m_frame->openDocumentFile(bad));
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].caption, QString("Quendro"));
        QVERIFY(m_prompt.messages[0].text.contains("V001"));
        QCOMPARE(satRows(), 3);
        QCOMPARE(m_frame->windowTitle(), QString("KORVEL 2.0 - small.qnd"));
        QVERIFY(doc().isModified());
        QCOMPARE(m_frame->recentFiles().files(), recent);
    }

    void saveEmptyDatabase() {
        // Given without an extension; the save is expected to add ".qnd".
        const QString path = m_dir.filePath("fresh");
        m_prompt.fileNames = {path};
        QVERIFY(m_frame->onFileSaveAs());
        const QByteArray bytes = ReadAll(path + ".qnd");
        // Four tag bytes and 720896 bytes after them.
        QCOMPARE(bytes.size(), 720900);
        QVERIFY(bytes.startsWith("V001"));
        // The same empty model encoded directly, compared with the file from byte 4 on, past the
        // tag.
        std::vector<std::uint8_t> expected(korvel::image::kImageSize);
        auto empty = std::make_unique<korvel::Database>();
        korvel::Encode(*empty, korvel::ImageBytes(expected.data(), expected.size()));
        QVERIFY(std::equal(expected.begin(), expected.end(), reinterpret_cast<const std::uint8_t*>(bytes.constData()) + 4));
        QCOMPARE(m_frame->windowTitle(), QString("KORVEL 2.0 - fresh.qnd"));
    }

    void saveAndReopenKeepsModel() {
        QVERIFY(m_frame->openDocumentFile(m_smallPath));
        EditModel(m_frame->view(), "Edit",
                  [](korvel::Database& db) { korvel::SetName(db.m_Service[0].name, "Saved Name"); });
        const QString copy = m_dir.filePath("copy.qnd");
        m_prompt.fileNames = {copy};
        QVERIFY(m_frame->onFileSaveAs());
        QVERIFY(!doc().isModified());
        // Clears the model first, so the name found after reopening must come from the file.
        m_frame->onFileNew();
        QVERIFY(m_frame->openDocumentFile(copy));
        QCOMPARE(m_frame->view().channelList()->model()->index(0, 1).data().toString(), QString("Saved Name"));
    }

    // A save that cannot be written leaves the old file whole and says why. The
    // file-size limit stands in for a full disk; it stops root as well.
    void failedSaveKeepsOldFile() {
        // A directory of its own, so that the listing at the end can show that the failed save
        // left no other file behind.
        QTemporaryDir dir;
        const QString path = dir.filePath("kept.qnd");
        QVERIFY(QFile::copy(m_smallPath, path));
        QVERIFY(m_frame->openDocumentFile(path));
        const QByteArray before = ReadAll(path);
        EditModel(m_frame->view(), "Edit", [](korvel::Database& db) { db.m_nSatCount = 1; });
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        // Just the soft limit is lowered: a process without privileges can raise that again up to
        // the hard limit, but could not undo a lower hard limit. 4096 bytes is far less than the
        // 720900 of a whole file.
        small.rlim_cur = 4096;
        // Writing past the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored the write fails with an error instead, which the save can report.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        // The result is kept and checked after the limit and the handler are restored. A failing
        // QVERIFY returns at once and would leave the limit on for the cases that follow.
        const bool saved = m_frame->onFileSave();
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!saved);
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].caption, QString("Quendro"));
        QCOMPARE(ReadAll(path), before);
        // Hidden files are listed too, so a leftover temporary file with a leading dot would also
        // show.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.qnd"});
        QVERIFY(doc().isModified());
    }

    // Saving into a folder that does not exist fails the same way, also as root.
    void saveIntoMissingFolder() {
        QVERIFY(m_frame->openDocumentFile(m_smallPath));
        EditModel(m_frame->view(), "Edit channel",
                  [](korvel::Database& db) { korvel::SetName(db.m_Service[0].name, "Unsaved"); });
        m_prompt.fileNames = {m_dir.filePath("no/such/folder/x.qnd")};
        QVERIFY(!m_frame->onFileSaveAs());
        QCOMPARE(m_prompt.messages.size(), 1);
        // A failed Save As must not take over the new name: path, title and modified flag stay
        // those of the old document.
        QCOMPARE(doc().pathName(), QFileInfo(m_smallPath).absoluteFilePath());
        QCOMPARE(m_frame->windowTitle(), QString("KORVEL 2.0 - small.qnd"));
        QVERIFY(doc().isModified());
    }

    void recentFiles() {
        QStringList paths;
        // Five files for four places: the first one, r0, falls off the end, and so does whatever
        // earlier cases left on the list.
        for (int i = 0; i < 5; ++i) {
            paths << m_dir.filePath(QStringLiteral("r%1.qnd").arg(i));
            QFile::remove(paths.last());
            QVERIFY(QFile::copy(m_smallPath, paths.last()));
            QVERIFY(m_frame->openDocumentFile(paths.last()));
        }
        const QStringList expected{paths[4], paths[3], paths[2], paths[1]};
        QCOMPARE(m_frame->recentFiles().files(), expected);
        QCOMPARE(m_frame->action(57616)->text(), QString("&1 ") + paths[4]);
        QCOMPARE(m_frame->action(57619)->text(), QString("&4 ") + paths[1]);
        // There is no fifth entry, so the number after 57619 has no action.
        QVERIFY(!m_frame->action(57620));
        // Kept in the user's settings for the next run.
        QCOMPARE(RecentFileList().files(), expected);
        // Opening one again moves it to the front.
        m_frame->action(57618)->trigger();
        QCOMPARE(doc().pathName(), paths[2]);
        // 57618 is the third entry, here paths[2]. It moves to the front and the others keep their
        // order, so 4, 3, 2, 1 becomes 2, 4, 3, 1.
        QCOMPARE(m_frame->recentFiles().files(), (QStringList{paths[2], paths[4], paths[3], paths[1]}));
        // A recent file that has gone is reported and leaves the list.
        QFile::remove(paths[3]);
        // The same command now stands for paths[3], which the reordering put in third place.
        m_frame->action(57618)->trigger();
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_frame->recentFiles().files(), (QStringList{paths[2], paths[4], paths[1]}));
        QCOMPARE(doc().pathName(), paths[2]);
    }

    // A New after editing a never-loaded model leaves nothing of it.
    void newClearsEverything() {
        // Taken before the New and read after it, so the document has to clear its model in place;
        // a replaced model would leave this reference dangling.
        const korvel::Database& db = doc().database();
        EditModel(m_frame->view(), "Edit", [](korvel::Database& model) { MakeSmallModel(model); });
        m_frame->view().refreshAll();
        QCOMPARE(satRows(), 3);
        // The edit leaves the document modified, so New asks before it clears.
        m_prompt.answers = {UserPrompt::Answer::No};
        m_frame->onFileNew();
        QCOMPARE(satRows(), 0);
        QCOMPARE(m_frame->view().channelList()->model()->rowCount(), 0);
        QCOMPARE(db.m_nSatCount, 0);
    }

    // A received or downloaded image replaces the model; a wrong-sized one changes nothing.
    void loadImage() {
        auto db = std::make_unique<korvel::Database>();
        MakeSmallModel(*db);
        // The bare image, without the four tag bytes that a file has in front.
        std::vector<std::uint8_t> image(korvel::image::kImageSize);
        korvel::Encode(*db, korvel::ImageBytes(image.data(), image.size()));
        ConnectionCommands& connections = m_frame->view().connections();
        connections.receiveList(image);
        QCOMPARE(satRows(), 3);
        QVERIFY(doc().imageValid());
        // Ten bytes instead of kImageSize: the list must keep its three rows, and encoding the
        // model must still give the first image byte for byte.
        connections.receiveList(std::vector<std::uint8_t>(10));
        QCOMPARE(satRows(), 3);
        QCOMPARE(doc().encodeImage(), image);
    }

    void toolbarOrderAndPrompts() {
        QList<int> ids;
        // A separator counts as 0, so the comparison covers the grouping of the buttons as well as
        // their order.
        for (QAction* a : m_frame->toolBar()->actions()) ids << (a->isSeparator() ? 0 : a->data().toInt());
        QCOMPARE(ids, (QList<int>{57600, 57601, 57603, 57604, 0, 57643, 57644, 0, 32810, 32811, 32812, 0, 32813, 32814, 32815, 0,
                                  32816, 32817, 32818, 32820, 32819, 32821, 0, 32806, 32830}));
        for (int id : ids) {
            if (id == 0) continue;
            QAction* a = m_frame->action(id);
            QVERIFY(!a->icon().isNull());
            QVERIFY(!a->statusTip().isEmpty());
            QVERIFY(!a->toolTip().isEmpty());
        }
        QCOMPARE(m_frame->action(32811)->statusTip(), QString("Edit Seleted Satellite"));
        QCOMPARE(m_frame->action(32806)->statusTip(), QString("Data Exchageing Tool"));
        QCOMPARE(m_frame->action(32806)->toolTip(), QString(" Serial Transfer Tool"));
        QCOMPARE(m_frame->action(32821)->toolTip(), QString("Find Channel By Name"));
        QCOMPARE(m_frame->action(57601)->shortcut(), QKeySequence("Ctrl+O"));
        // 32782 and 32783 have no toolbar button; the frame finds their actions by number all the
        // same.
        QCOMPARE(m_frame->action(32782)->shortcut(), QKeySequence("Ctrl+F"));
        QCOMPARE(m_frame->action(32783)->shortcut(), QKeySequence("Ctrl+G"));
        QStringList menus;
        for (QAction* a : m_frame->menuBar()->actions()) menus << a->text();
        QCOMPARE(menus, (QStringList{"&File", "&Edit", "Satellite", "Transponder", "Channel", "&View", "&Connection", "&Help",
                                     "Language"}));
    }

    void statusBarAndBars() {
        // A child of a hidden window is never visible, so without this the checks that a bar is
        // hidden would pass whatever the commands did.
        m_frame->show();
        QStringList panes;
        for (QLabel* label : m_frame->statusBar()->findChildren<QLabel*>())
            if (!label->text().isEmpty()) panes << label->text();
        QCOMPARE(panes, (QStringList{"Ready", "CAP", "NUM", "SCRL"}));
        m_frame->action(59392)->trigger();
        QVERIFY(!m_frame->toolBar()->isVisible());
        m_frame->action(59393)->trigger();
        QVERIFY(!m_frame->statusBar()->isVisible());
        // The command is a toggle: the second trigger brings the toolbar back.
        m_frame->action(59392)->trigger();
        QVERIFY(m_frame->toolBar()->isVisible());
    }

    // The version text, the licence, and no other text.
    void aboutBox() {
        QString caption, version, licence, others;
        // Runs while the dialog exists and just collects its texts. The comparisons wait until the
        // command has returned, since QCOMPARE leaves with a plain return, which a function
        // returning int cannot have.
        m_prompt.dialogActions.push_back([&](QDialog& dialog) {
            caption = dialog.windowTitle();
            for (QLabel* label : dialog.findChildren<QLabel*>()) {
                if (label->objectName() == "versionText") version = label->text();
                else if (label->objectName() == "licenceText") licence = label->text();
                else others += label->text();
            }
            return int(QDialog::Accepted);
        });
        m_frame->action(57664)->trigger();
        QCOMPARE(caption, QString("About KORVEL 2.0"));
        QCOMPARE(version, QString("KORVEL Version 2.05"));
        QVERIFY2(licence.contains("GPL-3.0-or-later"), qPrintable(licence));
        // Text of a label under any other object name was gathered here, so an added line in the
        // box makes this fail.
        QCOMPARE(others, QString());
    }
};

// Constructed at program start, before main() runs. The moc include after it has to follow the
// class, whose definition the generated code needs.
static RegisterQtTest<FrameTest> g_Register;
#include "FrameTest.moc"
