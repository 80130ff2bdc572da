// SPDX-License-Identifier: GPL-3.0-or-later
// File > Import CSV... and Export CSV... as the user reaches them in the File menu:
// the spreadsheet's edit comes back as one command that one Undo takes back to the
// opened file byte for byte; channels the file does not list go only when the box
// is ticked and the count is confirmed; a refused file changes nothing; the export
// writes what korvel-cli export --csv writes.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "CsvFixture.h"
#include "FileMenu.h"
#include "Process.h"
#include "QtTestRegistry.h"
#include "ScriptedPrompt.h"
#include "app/CMainFrame.h"
#include "core/CommandIds.h"
#include "core/DemoModel.h"
#include "core/ImageCodec.h"
#include "core/QndFile.h"
#include "core/csv/CsvImport.h"
#include "core/csv/CsvReader.h"
#include "core/reorder/TableOrder.h"
#include "document/CQuendroDoc.h"
#include "view/CQuendroView.h"

namespace {

using namespace korvel;
using namespace korvel::test;

// A file that cannot be opened gives the same empty array as an empty file, so the result alone
// does not tell the two apart.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opened without the Text flag, so line ends such as "\r\n" reach the file unchanged. A short
// write counts as a failure.
bool WriteAll(const QString& path, const std::string& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) &&
           f.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

}  // namespace

// Works through the main frame's File menu with a scripted prompt in place of the user. Before
// each test a demo list is written to a temporary directory and opened, so the document starts
// unmodified with a known file behind it. The tests edit the exported rows, import them again and
// compare encoded images or file bytes, not single fields. File names, answers and dialog actions
// have to be queued in the prompt before the menu item is triggered.
class CsvEditorTest : public QObject {
    Q_OBJECT

    ScriptedPrompt m_prompt;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_demoPath;

    // Looked up through the frame on each call, because init builds a new frame for each test.
    CQuendroView& view() { return m_frame->view(); }
    CQuendroDoc& doc() { return view().document(); }
    QString path(const char* name) const { return m_dir->filePath(QLatin1String(name)); }

    // Writes the rows as a file and imports it through File > Import CSV....
    void importRows(const CsvRows& rows, const char* name = "edited.csv", char separator = ',') {
        const QString file = path(name);
        // A semicolon as separator also switches on the last argument of CsvTextOf; the default
        // comma leaves it off. A failed QVERIFY returns from this helper only, and the calling
        // test goes on with the failure recorded.
        QVERIFY(WriteAll(file, CsvTextOf(rows, separator, "\r\n", separator == ';')));
        m_prompt.fileNames.push_back(file);
        QVERIFY(TriggerFileItem(*m_frame, cmd::kFileImportCsv));
    }

    int count(int list) { return doc().database().m_ServiceTable[list].count; }

private slots:
    void init() {
        // Drops whatever the previous test left queued or recorded, before the new frame is built
        // on this prompt.
        m_prompt = ScriptedPrompt();
        m_dir = std::make_unique<QTemporaryDir>();
        m_frame = std::make_unique<CMainFrame>(m_prompt, CMainFrame::Options{false});
        auto demo = std::make_unique<Database>();
        MakeDemoModel(*demo);
        m_demoPath = path("demo.qnd");
        QVERIFY(WriteQndFile(m_demoPath.toStdString(), EncodeImage(*demo)).empty());
        QVERIFY(m_frame->openDocumentFile(m_demoPath));
    }

    // The frame has to go first: the next init overwrites the prompt and deletes the old directory
    // while replacing it.
    void cleanup() { m_frame.reset(); }

    void importIsOneCommandThatOneUndoTakesBack() {
        CsvRows rows = RowsOf(ChannelsCsv(doc().database(), DefaultCharset()));
        ReverseListRows(rows, kListTv);
        // Row 0 is the header, so rows[3] is the third channel and shows up at model row 2 below.
        // The name contains the separator and quotation marks, so it survives only if quoting
        // works in both directions.
        rows[3][kCsvName] = "Neu; \"Kanal\"";
        // What the core makes of the same file, to compare the editor's result with.
        auto expected = std::make_unique<Database>(doc().database());
        QVERIFY(ImportChannelsCsv(*expected, CsvTextOf(rows, ';', "\r\n", true), {}, DefaultCharset()).error.empty());

        importRows(rows, "edited.csv", ';');
        // The file still lists all the channels, so there is nothing to delete and nothing to ask.
        QVERIFY(m_prompt.questions.isEmpty());
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].text, QStringLiteral("Imported 240 TV and 90 radio channels."));
        QVERIFY(EncodedImage(doc().database()) == EncodedImage(*expected));
        QVERIFY(doc().isModified());
        QCOMPARE(view().channelList()->model()->index(2, 1).data().toString(), QStringLiteral("Neu; \"Kanal\""));

        // A single Undo must be enough: if the import had been split into several commands,
        // canUndo would still be true.
        view().action(cmd::kEditUndo)->trigger();
        QVERIFY(!doc().isModified());
        QVERIFY(!doc().canUndo());
        QCOMPARE(doc().saveDocument(path("undone.qnd")), QString());
        QVERIFY(ReadAll(path("undone.qnd")) == ReadAll(m_demoPath));
    }

    void deleteMissingIsTickedAndConfirmed_data() {
        QTest::addColumn<bool>("tick");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("tvAfter");
        QTest::addColumn<int>("radioAfter");
        // The answer 0 is only a filler here; with the box unticked no question is asked and the
        // queued answer is not used.
        QTest::newRow("unticked keeps them") << false << 0 << 240 << 90;
        QTest::newRow("ticked and confirmed") << true << int(UserPrompt::Answer::Yes) << 10 << 0;
        QTest::newRow("ticked, then no") << true << int(UserPrompt::Answer::No) << 240 << 90;
    }

    void deleteMissingIsTickedAndConfirmed() {
        QFETCH(bool, tick);
        QFETCH(int, answer);
        QFETCH(int, tvAfter);
        QFETCH(int, radioAfter);
        CsvRows rows = RowsOf(ChannelsCsv(doc().database(), DefaultCharset()));
        // Eleven rows are the header and ten channels. Of 240 TV channels 230 are then missing,
        // together with all 90 radio channels, which gives the 320 in the question.
        rows.resize(11);              // the first ten TV channels
        std::swap(rows[1], rows[2]);  // and a change, so that keeping them is still a command
        QString shown;
        // Runs when the import dialog opens. It collects the label texts for the check below and
        // rejects the dialog if the box is absent or already ticked, since deleting must be the
        // user's own choice.
        m_prompt.dialogActions.push_back([&shown, tick](QDialog& dialog) {
            for (const QLabel* l : dialog.findChildren<QLabel*>()) shown += l->text();
            auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("deleteMissing"));
            if (!box || box->isChecked()) return int(QDialog::Rejected);
            box->setChecked(tick);
            return int(QDialog::Accepted);
        });
        m_prompt.answers.push_back(static_cast<UserPrompt::Answer>(answer));
        importRows(rows);

        QVERIFY2(shown.contains(QStringLiteral("230 TV and 90 radio")), qPrintable(shown));
        QCOMPARE(m_prompt.questions.size(), tick ? 1 : 0);
        if (tick)
            QCOMPARE(m_prompt.questions[0].text,
                     QStringLiteral("Delete the 320 channels the file does not list (230 TV, 90 radio)?"));
        QCOMPARE(count(kListTv), tvAfter);
        QCOMPARE(count(kListRadio), radioAfter);
        // Answering no drops the whole import, including the swapped rows, so there is nothing to
        // undo. In the other two cases a command was made.
        const bool declined = tick && answer == int(UserPrompt::Answer::No);
        QCOMPARE(doc().canUndo(), !declined);
    }

    void refusedFileChangesNothing() {
        auto other = std::make_unique<Database>(doc().database());
        std::vector<int> order(other->m_ServiceTable[kListTv].count);
        // Reverses the table: with 240 channels, order[0] is 239 and order[239] is 0. The export
        // of this copy then no longer fits the open document.
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(order.size() - 1 - i);
        (void)ApplyTableOrder(*other, kListTv, order);
        const auto before = EncodedImage(doc().database());

        importRows(RowsOf(ChannelsCsv(*other, DefaultCharset())), "other.csv");
        QCOMPARE(m_prompt.messages.size(), 1);
        // Only the start and the end of the message are fixed; the line number and the detail
        // between them are left open.
        QVERIFY2(m_prompt.messages[0].text.startsWith(QStringLiteral("line ")), qPrintable(m_prompt.messages[0].text));
        QVERIFY(m_prompt.messages[0].text.endsWith(QStringLiteral("was it exported from another list?")));
        QCOMPARE(m_prompt.messages[0].caption, QStringLiteral("ERROR"));
        QVERIFY(EncodedImage(doc().database()) == before);
        QVERIFY(!doc().isModified());
        QVERIFY(!doc().canUndo());
    }

    void exportWritesWhatTheCliWrites() {
        // The path of the executable comes from the environment. Without it the test fails rather
        // than being skipped.
        const char* cli = std::getenv("KORVEL_CLI");
        QVERIFY2(cli, "KORVEL_CLI names the korvel-cli executable");
        m_prompt.fileNames.push_back(path("list.csv"));
        QVERIFY(TriggerFileItem(*m_frame, cmd::kFileExportCsv));
        QVERIFY(m_prompt.messages.isEmpty());
        // The command line tool reads the demo file from disk while the frame exports the open
        // document. The two can be compared because the document has not been changed since it was
        // opened.
        const ProcessResult r =
            RunProcess({cli, "export", m_demoPath.toStdString(), "--csv"}, m_dir->path().toStdString());
        QCOMPARE(r.exitCode, 0);
        // ReadAll returns nothing for an unreadable file, so without this check two empty results
        // would pass as equal.
        QVERIFY(!r.out.empty());
        QVERIFY(ReadAll(path("list.csv")) == QByteArray::fromStdString(r.out));
    }
};

static RegisterQtTest<CsvEditorTest> registerCsvEditorTest;

#include "CsvEditorTest.moc"
