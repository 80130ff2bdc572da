// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ListExchangeCommands.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "core/AppInfo.h"
#include "core/CommandIds.h"
#include "core/FileAccess.h"
#include "core/csv/ChannelCsv.h"
#include "core/csv/CsvImport.h"
#include "dialogs/UserPrompt.h"
#include "document/CQuendroDoc.h"
#include "document/FileNames.h"
#include "view/CQuendroView.h"
#include "view/ChannelListPrint.h"
#include "view/CommandActions.h"
#include "view/ListExchangeTexts.h"

namespace {

// Runs the File menu's CSV import, CSV export, print and preview for the open channel list. The
// constructor registers one action per command and ties it to a handler, which talks to the user
// through the view's prompt. Import goes from file bytes to a plan, then perhaps a question about
// missing channels, and last to the change itself inside the view's execute(). Export turns the
// database into CSV bytes and writes them out. Both print routes meet in paint(), so paper and
// preview share one drawing path.
const QString kAppTitle = QString::fromLatin1(korvel::kAppTitle);

// Asks whether the channels the file does not list go; the box is unticked at first.
// Returns whether to go on, and in deleteMissing whether they go.
bool AskDeleteMissing(CQuendroView& view, const std::array<int, 2>& missing, bool& deleteMissing) {
    const korvel::LanguageTable& language = view.languageTable();
    QDialog dialog(&view);
    dialog.setObjectName(QStringLiteral("csvImportDialog"));
    dialog.setWindowTitle(ExchangeString(language, ExchangeText::MissingTitle));
    auto* layout = new QVBoxLayout(&dialog);
    // arg() fills the lowest numbered place marker first, so missing[0] and missing[1] must stay
    // in the order the text expects.
    auto* text = new QLabel(ExchangeString(language, ExchangeText::MissingText).arg(missing[0]).arg(missing[1]) +
                                QLatin1Char(' ') + ExchangeString(language, ExchangeText::MissingKept),
                            &dialog);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* box = new QCheckBox(ExchangeString(language, ExchangeText::DeleteMissing), &dialog);
    box->setObjectName(QStringLiteral("deleteMissing"));
    layout->addWidget(box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Cancel leaves deleteMissing as the caller set it and stops the whole import, not just the
    // deletion.
    if (view.prompt().execDialog(dialog) != QDialog::Accepted) return false;
    deleteMissing = box->isChecked();
    // With the box unticked nothing gets deleted, so the import goes on without a second question.
    if (!deleteMissing) return true;
    const QString question =
        QString::fromStdString(korvel::CsvDeleteMissingQuestion(missing, korvel::CsvImportTextsIn(view.languageTable())));
    // Answering No gives up the import altogether. deleteMissing is already true by then, so the
    // caller must look at the return value first.
    return view.prompt().askYesNo(&view, question, kAppTitle) == UserPrompt::Answer::Yes;
}

}  // namespace

ListExchangeCommands::ListExchangeCommands(CQuendroView& view) : QObject(&view), m_view(view) {
    CommandActions& commands = view.commands();
    // Returns the action so that a caller can go on to set it up, as the print entry does with its
    // shortcut. The text here is the English one, since no language table is passed.
    const auto add = [&](int id, ExchangeText text, void (ListExchangeCommands::*handler)()) {
        QAction* a = commands.add(id, ExchangeString(text));
        // Having this object as receiver ends the connection when the object is destroyed.
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    add(cmd::kFileImportCsv, ExchangeText::ImportMenu, &ListExchangeCommands::onImportCsv);
    add(cmd::kFileExportCsv, ExchangeText::ExportMenu, &ListExchangeCommands::onExportCsv);
    add(cmd::kFilePrint, ExchangeText::PrintMenu, &ListExchangeCommands::onPrint)
        ->setShortcut(QKeySequence(QKeySequence::Print));
    add(cmd::kFilePrintPreview, ExchangeText::PreviewMenu, &ListExchangeCommands::onPrintPreview);
}

void ListExchangeCommands::onImportCsv() {
    const QString path =
        m_view.prompt().openFileName(&m_view, ExchangeString(m_view.languageTable(), ExchangeText::ImportCaption),
                                     ExchangeString(m_view.languageTable(), ExchangeText::CsvFilter));
    if (path.isEmpty()) return;
    korvel::CsvImportOptions options;
    options.texts = korvel::CsvImportTextsIn(m_view.languageTable());
    std::string bytes;
    // An empty string means success; anything else is the error to show, and the model has not
    // been touched yet.
    if (const std::string e = korvel::ReadChannelCsvFile(FileNameBytes(path), bytes, options.texts); !e.empty()) {
        m_view.prompt().showMessage(&m_view, FileErrorMessage(e, m_view.languageTable()), kAppTitle);
        return;
    }
    // A refused file goes straight to the command, which shows why and changes nothing.
    const korvel::CsvImportPlan plan = korvel::PlanCsvImport(m_view.database(), bytes, options, m_view.document().charset());
    // The plan supplies the counts for the question: missing {3, 2} adds up to 5 and asks, {0, 0}
    // imports at once. A plan with an error skips the question, because its counts would mean
    // nothing to the user.
    if (plan.error.empty() && plan.missing[0] + plan.missing[1] > 0 &&
        !AskDeleteMissing(m_view, plan.missing, options.deleteMissing))
        return;
    const korvel::Charset& set = m_view.document().charset();
    // The import works from the same bytes as the plan, now with the user's choice in options. The
    // lambda holds bytes, options and set by reference, so it has to run before this method
    // returns.
    m_view.execute(StepLabel(m_view.languageTable(), korvel::StepText::ImportChannelList), [&](korvel::Database& db) {
        return korvel::ImportChannelsCsv(db, bytes, options, set).outcome;
    });
}

void ListExchangeCommands::onExportCsv() {
    const QString current = m_view.document().pathName();
    // A document with a path suggests a CSV beside it: completeBaseName() cuts at the last dot
    // only, so "lists/my.list.dat" becomes "lists/my.list.csv". Without a path the title is used,
    // with no folder.
    const QString suggested =
        current.isEmpty()
            ? m_view.document().title() + QStringLiteral(".csv")
            : QFileInfo(current).dir().filePath(QFileInfo(current).completeBaseName() + QStringLiteral(".csv"));
    const QString path =
        m_view.prompt().saveFileName(&m_view, ExchangeString(m_view.languageTable(), ExchangeText::ExportCaption),
                                     suggested, ExchangeString(m_view.languageTable(), ExchangeText::CsvFilter));
    if (path.isEmpty()) return;
    const std::string csv = korvel::ChannelsCsv(m_view.database(), m_view.document().charset());
    // data points into csv, so csv must stay alive and unchanged until the write is done. The cast
    // only views the chars as the byte type the writer takes.
    const auto* data = reinterpret_cast<const std::uint8_t*>(csv.data());
    // The error text from the writer is put into the export message, so the user sees both what
    // failed and why.
    if (const std::string e = korvel::WriteFileAtomically(FileNameBytes(path), std::span(data, csv.size())); !e.empty())
        m_view.prompt().showMessage(
            &m_view, ExchangeString(m_view.languageTable(), ExchangeText::ExportFailed).arg(FileErrorMessage(e, m_view.languageTable())),
            kAppTitle);
}

void ListExchangeCommands::paint(QPrinter& printer) {
    // A result of 0 counts as failure and brings up the message. The date is taken at each call,
    // so a preview redrawn after midnight carries the new day.
    if (PrintChannelLists(printer, m_view.database(), m_view.document().charset(), m_view.document().title(),
                          QDate::currentDate(), m_view.languageTable()) == 0)
        m_view.prompt().showMessage(&m_view, ExchangeString(m_view.languageTable(), ExchangeText::PrintFailed),
                                    kAppTitle);
}

void ListExchangeCommands::onPrint() {
    // The printer is declared before the dialog, which keeps a pointer to it; destruction runs in
    // reverse, so the dialog goes first.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_view.document().title());
    QPrintDialog dialog(&printer, &m_view);
    // The dialog writes the chosen device and page settings into printer, so painting has to wait
    // until it is accepted.
    if (m_view.prompt().execDialog(dialog) != QDialog::Accepted) return;
    paint(printer);
}

void ListExchangeCommands::onPrintPreview() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_view.document().title());
    QPrintPreviewDialog dialog(&printer, &m_view);
    // Qt emits paintRequested whenever it needs the pages, for instance again after a change of
    // paper or orientation, so paint() may run several times for one preview. The pages go to the
    // printer handed in by the signal.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) { paint(*printer); });
    // The result is not needed: pages are drawn through the signal while the dialog is open.
    m_view.prompt().execDialog(dialog);
}
