// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TpEditDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/lang/LanguageSlots.h"
#include "dialogs/DialogLanguage.h"
#include "dialogs/UserPrompt.h"
#include "document/NameText.h"

namespace {

// Edits one transponder's frequency, symbol rate, polarisation and FEC on a working copy,
// m_values. setValues loads the copy and fills the fields and the caption; accept reads the four
// fields back and closes; run joins both around a modal showing and copies the result out once
// accepted. The combos stand for their values by item index, so the order of the item tables is
// part of the data's meaning. Language and character set affect the caption at the next setValues.
const char* const kLabelTexts[4] = {"Frequency", "SymbolRate", "Polar", "FEC"};

// A stored value beyond the items selects none.
int ItemFor(std::uint8_t value, int itemCount) { return value < itemCount ? value : -1; }

}  // namespace

CTpEditDlg::CTpEditDlg(UserPrompt& prompt, QWidget* parent)
    : QDialog(parent),
      m_prompt(prompt),
      m_freq(new QLineEdit(this)),
      m_symbolRate(new QLineEdit(this)),
      m_polar(new QComboBox(this)),
      m_fec(new QComboBox(this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    m_freq->setObjectName(QStringLiteral("freqEdit"));
    m_symbolRate->setObjectName(QStringLiteral("symbolRateEdit"));
    m_polar->setObjectName(QStringLiteral("polarCombo"));
    m_fec->setObjectName(QStringLiteral("fecCombo"));
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_ok->setDefault(true);
    for (const char* item : korvel::kPolarItems) m_polar->addItem(QString::fromLatin1(item));
    for (const char* item : korvel::kFecItems) m_fec->addItem(QString::fromLatin1(item));

    QWidget* fields[4] = {m_freq, m_symbolRate, m_polar, m_fec};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        m_labels[i] = new QLabel(QString::fromLatin1(kLabelTexts[i]), this);
        m_labels[i]->setObjectName(QStringLiteral("label%1").arg(1049 + i));
        // Puts two pairs of label and field in each row: i = 3 gives row 1, with the label in
        // column 2 and the field in column 3.
        grid->addWidget(m_labels[i], i / 2, (i % 2) * 2);
        grid->addWidget(fields[i], i / 2, (i % 2) * 2 + 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Starts at OK, the widget that setValues gives the focus, so Tab reaches the frequency after
    // Cancel.
    QWidget* tabOrder[] = {m_ok, m_cancel, m_freq, m_symbolRate, m_polar, m_fec};
    for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i) setTabOrder(tabOrder[i], tabOrder[i + 1]);

    connect(m_ok, &QPushButton::clicked, this, &CTpEditDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CTpEditDlg::reject);
    // Must follow the filling of the combos, because ItemFor measures the stored values against
    // their item counts.
    setValues(korvel::TpEditValues{});
}

void CTpEditDlg::setValues(const korvel::TpEditValues& values) {
    m_values = values;
    // With n items, values 0 to n - 1 select an item and n or more clears the selection. The 255
    // that accept stores for no selection thus shows as none again in a list of up to 255 items.
    m_fec->setCurrentIndex(ItemFor(m_values.fec, m_fec->count()));
    m_polar->setCurrentIndex(ItemFor(m_values.polar, m_polar->count()));
    m_freq->setText(QString::number(m_values.freq));
    m_symbolRate->setText(QString::number(m_values.symbolRate));

    // The prefix is text from the language, the name the model's bytes.
    const bool edit = m_values.mode == korvel::kTpModeEdit;
    // The name passed here is empty because fromStdString reads the result as UTF-8, while the
    // satellite's bytes have to go through m_charset.
    setWindowTitle(QString::fromStdString(korvel::TransponderCaption(m_language, edit, {})) +
                   DecodeNameText(*m_charset, m_values.satName));

    m_ok->setFocus(Qt::OtherFocusReason);
}

void CTpEditDlg::setLanguage(const korvel::LanguageTable& table) {
    m_language = table;
    DialogLanguage::ApplyControlTexts(table, korvel::lang::kTransponderDialog,
                                      {{1049, m_labels[0]}, {1050, m_labels[1]}, {1051, m_labels[2]},
                                       {1052, m_labels[3]}, {1, m_ok}, {2, m_cancel}});
    // Control ids count within one dialog only: 1015 and 1016 are the polarisation and FEC here,
    // but the LNB power and search mode in the satellite dialog.
    DialogLanguage::ApplyChoiceTexts(table, korvel::lang::kTransponderDialog, {{1015, m_polar}, {1016, m_fec}});
}

bool CTpEditDlg::run(korvel::TpEditValues& v) {
    setValues(v);
    // On a cancel v keeps the caller's values.
    if (m_prompt.execDialog(*this) != QDialog::Accepted) return false;
    v = m_values;
    return true;
}

void CTpEditDlg::accept() {
    // No selection reads as 255.
    m_values.fec = static_cast<std::uint8_t>(m_fec->currentIndex());
    // The same narrowing as for the FEC: index 1 is stored as 1, and -1 wraps to 255.
    m_values.polar = static_cast<std::uint8_t>(m_polar->currentIndex());
    // Stored as read, with no early return as in the satellite dialog, so OK closes this one
    // whatever was typed.
    m_values.freq = korvel::ReadSignedField(m_freq->text().toStdString());
    m_values.symbolRate = korvel::ReadSignedField(m_symbolRate->text().toStdString());
    QDialog::accept();
}
