// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TpImportDlg.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/RowSelection.h"
#include "core/import/ImportTexts.h"
#include "dialogs/UserPrompt.h"
#include "document/FileNames.h"
#include "document/NameText.h"

using korvel::ImportText;

// Lets the user pick a satellite from scan tables or a tuning data file, choose how it is imported
// and see a preview. The list shows m_tables until browse has read a file into m_file, which then
// takes its place. Control runs from applyFilter, which rebuilds the list, to sourceChosen, which
// loads the current item into m_source, to updatePreview, which asks PreviewImport and enables OK.
// choice packs the source and options for both the preview and the result of run.
TpImportDlg::TpImportDlg(UserPrompt& prompt, const korvel::Database& db, const korvel::Charset& names,
                         std::vector<int> satRows, QWidget* parent,
                         const std::string& scanDir, korvel::ImportTextFormats texts)
    : QDialog(parent),
      m_texts(std::move(texts)),
      m_prompt(prompt),
      m_db(db),
      m_names(names),
      m_satRows(std::move(satRows)),
      m_scanDir(scanDir),
      m_listLabel(new QLabel(this)),
      m_filter(new QLineEdit(this)),
      m_list(new QListWidget(this)),
      m_browse(new QPushButton(text(ImportText::Browse), this)),
      m_newSatellite(new QRadioButton(this)),
      m_merge(new QRadioButton(this)),
      m_includeDvbS2(new QCheckBox(text(ImportText::IncludeDvbS2), this)),
      m_preview(new QLabel(this)),
      m_ok(new QPushButton(text(ImportText::Ok), this)),
      m_cancel(new QPushButton(text(ImportText::Cancel), this)) {
    setWindowTitle(text(ImportText::Caption));
    m_listLabel->setObjectName(QStringLiteral("listLabel"));
    m_filter->setObjectName(QStringLiteral("filterEdit"));
    m_filter->setPlaceholderText(text(ImportText::FilterHint));
    m_list->setObjectName(QStringLiteral("sourceList"));
    m_browse->setObjectName(QStringLiteral("browseButton"));
    m_newSatellite->setObjectName(QStringLiteral("newSatelliteRadio"));
    m_merge->setObjectName(QStringLiteral("mergeRadio"));
    m_includeDvbS2->setObjectName(QStringLiteral("includeDvbS2Check"));
    m_preview->setObjectName(QStringLiteral("previewLabel"));
    m_preview->setWordWrap(true);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_ok->setDefault(true);

    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel(text(ImportText::Filter), this);
    filterLabel->setBuddy(m_filter);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(m_filter, 1);
    filterRow->addWidget(m_browse);

    auto* target = new QGroupBox(text(ImportText::Target), this);
    auto* targetLayout = new QVBoxLayout(target);
    targetLayout->addWidget(m_newSatellite);
    targetLayout->addWidget(m_merge);
    // The row to merge into is settled once, here. Without one the merge button is disabled and
    // its text says why, so a merge can't be chosen.
    const std::optional<int> selected = korvel::FirstSelected(m_satRows, m_db.VisibleSatCount());
    m_merge->setText(
        selected ? text(ImportText::MergeInto, DecodeNameText(m_names, m_db.m_Sat[*selected].name))
                 : text(ImportText::MergeNoSelection));
    m_merge->setEnabled(selected.has_value());
    // Checked before the signals are connected, so updatePreview doesn't run while the list is
    // still unfilled.
    m_newSatellite->setChecked(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_listLabel);
    layout->addLayout(filterRow);
    layout->addWidget(m_list, 1);
    layout->addWidget(target);
    layout->addWidget(m_includeDvbS2);
    layout->addWidget(m_preview);
    layout->addLayout(buttons);
    resize(460, 520);

    // Read once. List items carry indexes into this vector, so it must be filled before
    // applyFilter and keep its order while they are shown.
    m_tables = korvel::ListScanTables(m_scanDir);
    const QString dir = QString::fromStdString(m_scanDir);
    m_listLabel->setText(m_tables.empty() ? text(ImportText::NoScanTables, dir) : text(ImportText::ScanTables, dir));
    m_listLabel->setWordWrap(true);

    connect(m_filter, &QLineEdit::textChanged, this, &TpImportDlg::applyFilter);
    connect(m_list, &QListWidget::currentRowChanged, this, &TpImportDlg::sourceChosen);
    connect(m_browse, &QPushButton::clicked, this, &TpImportDlg::browse);
    // One connection serves both radio buttons: they exclude each other within the group box, so
    // picking either one toggles this one.
    connect(m_newSatellite, &QRadioButton::toggled, this, &TpImportDlg::updatePreview);
    connect(m_includeDvbS2, &QCheckBox::toggled, this, &TpImportDlg::updatePreview);
    // Goes straight to QDialog::accept with no check of its own; updatePreview keeps the button
    // disabled until a choice can be imported.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Also gives the new-satellite button and the preview their first texts, through sourceChosen
    // and updatePreview.
    applyFilter();
}

QString TpImportDlg::text(korvel::ImportText t) const { return QString::fromUtf8(korvel::ImportTextOf(m_texts, t)); }

QString TpImportDlg::text(korvel::ImportText t, const QString& arg) const {
    // Each %s is replaced in a single pass, so a %s within arg, such as in a satellite's name,
    // stays as it is.
    return text(t).replace(QLatin1String("%s"), arg);
}

std::optional<TpImportChoice> TpImportDlg::run() {
    if (m_prompt.execDialog(*this) != QDialog::Accepted) return std::nullopt;
    return choice();
}

std::optional<TpImportChoice> TpImportDlg::choice() const {
    // No source means no choice. Since updatePreview and run both come through here, the request
    // previewed is built the same way as the one returned.
    if (!m_source) return std::nullopt;
    TpImportChoice c;
    c.source = *m_source;
    c.request.merge = m_merge->isChecked();
    c.request.includeDvbS2 = m_includeDvbS2->isChecked();
    c.request.texts = m_texts;
    return c;
}

// The list holds the scan tables, or the satellites of the file chosen with
// Browse; an item's data is its index there. Items the filter leaves out are hidden.
void TpImportDlg::applyFilter() {
    const std::string filter = m_filter->text().toStdString();
    // Clearing the list and setting rows would emit currentRowChanged and run sourceChosen, which
    // may read a file, several times. With the signals blocked it runs once, from the call at the
    // end.
    const QSignalBlocker block(m_list);
    // Remembers the source by its index, not its row, as rows shift with the filter: table 7 may
    // sit in row 0. With no current item, -1 matches nothing later.
    const int wasIndex = m_list->currentItem() ? m_list->currentItem()->data(Qt::UserRole).toInt() : -1;
    m_list->clear();
    const auto add = [this, &filter](const QString& text, const std::string& name, std::optional<int> position,
                                     int index) {
        if (!korvel::MatchesSourceFilter(filter, name, position)) return;
        auto* item = new QListWidgetItem(text, m_list);
        item->setData(Qt::UserRole, index);
    };
    if (m_file) {
        for (std::size_t i = 0; i < m_file->satellites.size(); ++i) {
            const korvel::ImportedSatellite& s = m_file->satellites[i];
            const QString position = s.position ? QString::fromStdString(korvel::PositionText(*s.position)) : QString();
            // The two-argument arg fills both places at once, so a %2 within a name isn't taken
            // for the position. A satellite without a position shows empty brackets.
            add(QStringLiteral("%1 (%2)").arg(DecodeNameText(m_names, s.name), position), s.name, s.position,
                static_cast<int>(i));
        }
    } else {
        for (std::size_t i = 0; i < m_tables.size(); ++i)
            add(QString::fromStdString(m_tables[i].fileName), m_tables[i].fileName, m_tables[i].position,
                static_cast<int>(i));
    }
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->data(Qt::UserRole).toInt() == wasIndex) m_list->setCurrentRow(row);
    // A sole remaining match is selected without a click, so typing enough of the filter is enough
    // to get a preview.
    if (m_list->count() == 1) m_list->setCurrentRow(0);
    sourceChosen();
}

void TpImportDlg::browse() {
    const QString path = m_prompt.openFileName(this, text(ImportText::BrowseCaption), text(ImportText::BrowseFilter));
    // An empty path means no file was chosen; the list and the current source stay as they are.
    if (path.isEmpty()) return;
    korvel::TuningDataResult file = korvel::ReadTuningDataFile(FileNameBytes(path));
    if (!file.ok) {
        m_source.reset();
        m_sourceError = QString::fromStdString(file.error);
        m_list->setCurrentRow(-1);
        updatePreview();
        return;
    }
    // Replaces the scan tables as the list's source, and has to be set before the filter is
    // cleared, as that can rebuild the list at once.
    m_file = std::move(file);
    m_listLabel->setText(text(ImportText::ChosenFile, QDir::toNativeSeparators(path)));
    m_filter->clear();
    // Clearing a filter that is already empty emits no signal, so the list needs this call to show
    // the new file.
    applyFilter();
}

void TpImportDlg::sourceChosen() {
    // Dropped first, so neither a failed read nor an empty selection leaves the previous satellite
    // in place.
    m_source.reset();
    m_sourceError.clear();
    const QListWidgetItem* item = m_list->currentItem();
    if (item) {
        const auto index = static_cast<std::size_t>(item->data(Qt::UserRole).toInt());
        if (m_file) {
            m_source = m_file->satellites[index];
        } else {
            // Scan tables are read from disk on each selection and only their first satellite is
            // used, while a browsed file's satellites are already in memory.
            const korvel::TuningDataResult table = korvel::ReadTuningDataFile(m_tables[index].path);
            if (table.ok)
                m_source = table.satellites.front();
            else
                m_sourceError = QString::fromStdString(table.error);
        }
    }
    m_newSatellite->setText(text(ImportText::NewSatellite,
                                 m_source ? DecodeNameText(m_names, korvel::ImportedSatelliteName(*m_source)) : QString()));
    updatePreview();
}

void TpImportDlg::updatePreview() {
    const std::optional<TpImportChoice> c = choice();
    // Off until the last line, so both early returns below leave OK disabled.
    m_ok->setEnabled(false);
    if (!c) {
        // A read error takes the place of the general hint that no source is chosen.
        m_preview->setText(m_sourceError.isEmpty() ? text(ImportText::NoSource) : m_sourceError);
        return;
    }
    // Uses the same database and selected rows as the merge target above. A refusal carries its
    // own text, which is shown in place of the counts.
    const korvel::ImportPreview preview = korvel::PreviewImport(m_db, m_satRows, c->source, c->request);
    if (preview.refusal) {
        m_preview->setText(QString::fromStdString(preview.refusal->text));
        return;
    }
    m_preview->setText(
        text(ImportText::Preview, QString::fromStdString(korvel::ImportSummaryText(preview.counts, m_texts))));
    m_ok->setEnabled(true);
}
