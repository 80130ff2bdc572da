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

namespace {

const char* const kLabelTexts[4] = {"Frequency", "SymbolRate", "Polar", "FEC"};

// A stored value beyond the items selects none.
int ItemFor(std::uint8_t value, int itemCount) { return value < itemCount ? value : -1; }

}  // namespace

CTpEditDlg::CTpEditDlg(UserPrompt& prompt, QWidget* parent)
    : QDialog(parent),
      m_Prompt(prompt),
      m_pFreq(new QLineEdit(this)),
      m_pSymbolRate(new QLineEdit(this)),
      m_pPolar(new QComboBox(this)),
      m_pFec(new QComboBox(this)),
      m_pOk(new QPushButton(QStringLiteral("OK"), this)),
      m_pCancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    m_pFreq->setObjectName(QStringLiteral("freqEdit"));
    m_pSymbolRate->setObjectName(QStringLiteral("symbolRateEdit"));
    m_pPolar->setObjectName(QStringLiteral("polarCombo"));
    m_pFec->setObjectName(QStringLiteral("fecCombo"));
    m_pOk->setObjectName(QStringLiteral("okButton"));
    m_pCancel->setObjectName(QStringLiteral("cancelButton"));
    m_pOk->setDefault(true);
    for (const char* item : korvel::kPolarItems) m_pPolar->addItem(QString::fromLatin1(item));
    for (const char* item : korvel::kFecItems) m_pFec->addItem(QString::fromLatin1(item));

    QWidget* fields[4] = {m_pFreq, m_pSymbolRate, m_pPolar, m_pFec};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        m_pLabels[i] = new QLabel(QString::fromLatin1(kLabelTexts[i]), this);
        m_pLabels[i]->setObjectName(QStringLiteral("label%1").arg(1049 + i));
        grid->addWidget(m_pLabels[i], i / 2, (i % 2) * 2);
        grid->addWidget(fields[i], i / 2, (i % 2) * 2 + 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    QWidget* tabOrder[] = {m_pOk, m_pCancel, m_pFreq, m_pSymbolRate, m_pPolar, m_pFec};
    for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i) setTabOrder(tabOrder[i], tabOrder[i + 1]);

    connect(m_pOk, &QPushButton::clicked, this, &CTpEditDlg::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CTpEditDlg::reject);
    setValues(korvel::TpEditValues{});
}

void CTpEditDlg::setValues(const korvel::TpEditValues& values) {
    m_Values = values;
    m_pFec->setCurrentIndex(ItemFor(m_Values.fec, m_pFec->count()));
    m_pPolar->setCurrentIndex(ItemFor(m_Values.polar, m_pPolar->count()));
    m_pFreq->setText(QString::number(m_Values.freq));
    m_pSymbolRate->setText(QString::number(m_Values.symbolRate));

    // The prefix is UTF-8 from the language, the name Latin-1 from the model.
    const bool edit = m_Values.mode == korvel::kTpModeEdit;
    setWindowTitle(QString::fromStdString(korvel::TransponderCaption(m_Language, edit, {})) +
                   QString::fromLatin1(m_Values.satName));

    m_pOk->setFocus(Qt::OtherFocusReason);
}

void CTpEditDlg::setLanguage(const korvel::LanguageTable& table) {
    m_Language = table;
    DialogLanguage::ApplyControlTexts(table, korvel::lang::kTransponderDialog,
                                      {{1049, m_pLabels[0]}, {1050, m_pLabels[1]}, {1051, m_pLabels[2]},
                                       {1052, m_pLabels[3]}, {1, m_pOk}, {2, m_pCancel}});
}

bool CTpEditDlg::run(korvel::TpEditValues& v) {
    setValues(v);
    if (m_Prompt.execDialog(*this) != QDialog::Accepted) return false;
    v = m_Values;
    return true;
}

void CTpEditDlg::accept() {
    // No selection reads as 255.
    m_Values.fec = static_cast<std::uint8_t>(m_pFec->currentIndex());
    m_Values.polar = static_cast<std::uint8_t>(m_pPolar->currentIndex());
    m_Values.freq = korvel::ReadSignedField(m_pFreq->text().toStdString());
    m_Values.symbolRate = korvel::ReadSignedField(m_pSymbolRate->text().toStdString());
    QDialog::accept();
}
