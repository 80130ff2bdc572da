// SPDX-License-Identifier: GPL-3.0-or-later
// File > Print... with the print dialog's "Print to file" (PDF) on the maximum list:
// every channel of the TV and radio lists and of the seven favourite lists is on a
// page, and every page carries the file name, the date and "Page n of N".
#include <QDate>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "FileMenu.h"
#include "Process.h"
#include "QtTestRegistry.h"
#include "ScriptedPrompt.h"
#include "app/CMainFrame.h"
#include "core/CommandIds.h"
#include "core/DemoModel.h"
#include "document/CQuendroDoc.h"
#include "view/CQuendroView.h"

namespace {

using namespace korvel;

// Prints a maximum-size database through the File menu into a PDF, reads the PDF back as text and
// compares it with the database that was loaded. A second test checks that the preview command
// raises the preview dialog. init() gives each test a new main frame tied to m_prompt, and the
// lambdas queued in m_prompt.dialogActions stand in for the user when a command opens a dialog. An
// action therefore has to be queued before the menu item is triggered.
QString Latin1Name(const Name& name) { return QString::fromLatin1(NameText(name).c_str()); }

}  // namespace

class PrintPdfTest : public QObject {
    Q_OBJECT

    ScriptedPrompt m_prompt;
    // Declared after m_prompt so that it is destroyed first: actions pushed into m_prompt after
    // construction still reach the frame's dialogs, so the frame goes on using that object.
    std::unique_ptr<CMainFrame> m_frame;
    QTemporaryDir m_dir;

    CQuendroView& view() { return m_frame->view(); }

    // The exit code comes back through a reference so the test function itself can QCOMPARE it;
    // that macro returns from the enclosing function on failure and cannot be used in one that
    // returns a string.
    std::string run(const std::vector<std::string>& argv, int& exitCode) {
        const korvel::test::ProcessResult r = korvel::test::RunProcess(argv, m_dir.path().toStdString());
        exitCode = r.exitCode;
        return r.out;
    }

private slots:
    void init() {
        // One test object serves all test functions, so messages and unused actions of the
        // previous test are dropped before the new frame sees the prompt.
        m_prompt = ScriptedPrompt();
        m_frame = std::make_unique<CMainFrame>(m_prompt, CMainFrame::Options{false});
    }

    void cleanup() { m_frame.reset(); }

    void maximumListPrintsToPdf() {
        auto max = std::make_unique<Database>();
        MakeMaxModel(*max);
        view().document().loadModel(*max);
        const QString pdf = m_dir.filePath(QStringLiteral("list.pdf"));
        bool sawPrintDialog = false;
        // Runs while TriggerFileItem() is executing, so capturing the locals by reference is fine.
        // Another kind of dialog is rejected and leaves sawPrintDialog false, which fails the test
        // below.
        m_prompt.dialogActions.push_back([&](QDialog& dialog) {
            auto* print = qobject_cast<QPrintDialog*>(&dialog);
            if (!print) return int(QDialog::Rejected);
            sawPrintDialog = true;
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        });
        QVERIFY(TriggerFileItem(*m_frame, cmd::kFilePrint));
        QVERIFY(sawPrintDialog);
        QVERIFY(m_prompt.messages.isEmpty());
        QVERIFY(QFile::exists(pdf));

        int code = -1;
        const std::string info = run({KORVEL_PDFINFO, pdf.toStdString()}, code);
        QCOMPARE(code, 0);
        const QRegularExpressionMatch pagesLine =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromStdString(info));
        // Checked before the conversion, because toInt() on a missing capture would quietly give 0
        // pages.
        QVERIFY(pagesLine.hasMatch());
        const int pages = pagesLine.captured(1).toInt();

        // -layout keeps a row's number and name on one text line, which rowLine below depends on;
        // the final "-" sends the text to standard output.
        const std::string text = run({KORVEL_PDFTOTEXT, "-layout", "-enc", "UTF-8", pdf.toStdString(), "-"}, code);
        QCOMPARE(code, 0);
        QStringList pageTexts = QString::fromStdString(text).split(QLatin1Char('\f'));
        // A form feed ends each page, so three pages split into four pieces with an empty last
        // one. It is removed to make the size comparable with the page count.
        if (!pageTexts.isEmpty() && pageTexts.last().trimmed().isEmpty()) pageTexts.removeLast();
        QCOMPARE(pageTexts.size(), pages);
        const QString date = QDate::currentDate().toString(Qt::ISODate);
        for (int p = 0; p < pages; ++p) {
            const QString& page = pageTexts[p];
            QVERIFY2(page.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages)),
                     qPrintable(QString::number(p)));
            QVERIFY(page.contains(QStringLiteral("Untitled")));
            QVERIFY(page.contains(date));
        }

        // Rows in order: every list's numbers run 1, 2, ... without a gap, and each
        // row of the channel lists shows that channel's name.
        const QRegularExpression rowLine(QStringLiteral("^\\s*(\\d+)\\s+(.*)$"));
        std::vector<std::pair<int, QString>> rows;
        for (const QString& page : pageTexts)
            for (const QString& line : page.split(QLatin1Char('\n'))) {
                // Headings such as "Page 1 of 9" start with a letter, and an ISO date has "-"
                // after its first digits, so neither is taken for a row.
                const QRegularExpressionMatch m = rowLine.match(line);
                if (m.hasMatch()) rows.emplace_back(m.captured(1).toInt(), m.captured(2));
            }
        // The order must be the print order, TV, radio, then favourites, because the rows are
        // matched to the lists by position alone.
        std::vector<int> listSizes = {max->m_ServiceTable[kListTv].count, max->m_ServiceTable[kListRadio].count};
        for (int n = 0; n < kFavLists; ++n) listSizes.push_back(max->m_nFavCount[n]);
        int expectedRows = 0;
        for (int s : listSizes) expectedRows += s;
        // This also protects the loop below: with equal totals, rows[at] cannot run past the end.
        QCOMPARE(static_cast<int>(rows.size()), expectedRows);
        std::size_t at = 0;
        for (std::size_t l = 0; l < listSizes.size(); ++l) {
            for (int j = 0; j < listSizes[l]; ++j, ++at) {
                // Numbering restarts with each list: sizes 3 and 2 must give 1, 2, 3, 1, 2.
                QCOMPARE(rows[at].first, j + 1);
                // Here l doubles as the index into m_ServiceTable, so the first two list sizes
                // must belong to tables 0 and 1. Rows of the favourite lists are checked by number
                // alone.
                if (l < 2) {
                    const Name& name = max->m_Service[max->m_ServiceTable[l].entry[j]].name;
                    // The pattern has already swallowed blanks before the name, hence trimmed();
                    // other columns may follow it, hence startsWith().
                    QVERIFY2(rows[at].second.startsWith(Latin1Name(name).trimmed()), qPrintable(rows[at].second));
                }
            }
        }
    }

    void previewShowsThePreviewDialog() {
        bool sawPreview = false;
        m_prompt.dialogActions.push_back([&](QDialog& dialog) {
            sawPreview = qobject_cast<QPrintPreviewDialog*>(&dialog) != nullptr;
            // Rejecting closes the preview without printing. The flag is checked separately, so a
            // command that opens no dialog fails too.
            return int(QDialog::Rejected);
        });
        QVERIFY(TriggerFileItem(*m_frame, cmd::kFilePrintPreview));
        QVERIFY(sawPreview);
    }
};

static RegisterQtTest<PrintPdfTest> registerPrintPdfTest;

#include "PrintPdfTest.moc"
