#include "dialogs/SatEditDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/lang/LanguageSlots.h"
#include "dialogs/DialogLanguage.h"
#include "dialogs/FieldValidation.h"
#include "dialogs/UserPrompt.h"

namespace {

template <std::size_t N>
QComboBox* MakeCombo(QWidget* parent, const char* name, const std::array<const char*, N>& items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    for (const char* item : items) combo->addItem(QString::fromLatin1(item));
    return combo;
}

const char* const kLabelTexts[8] = {"Satellite Name", "LNB Type",    "LNB Freq",  "DiSEqC",
                                    "22Khz Tone",     "0/12 Switch", "LNB Power", "Search Mode"};

}  // namespace

CSatEditDlg::CSatEditDlg(UserPrompt& prompt, QWidget* parent)
    : QDialog(parent),
      m_Prompt(prompt),
      m_pName(new QLineEdit(this)),
      m_pLnbType(MakeCombo(this, "lnbTypeCombo", korvel::kLnbTypeItems)),
      m_pLnbFreq(new QLineEdit(this)),
      m_pDiseqc(MakeCombo(this, "diseqcCombo", korvel::kDiseqcItems)),
      m_pTone22k(MakeCombo(this, "tone22kCombo", korvel::kOffOnItems)),
      m_pSwitch012(MakeCombo(this, "switch012Combo", korvel::kOffOnItems)),
      m_pLnbPower(MakeCombo(this, "lnbPowerCombo", korvel::kOffOnItems)),
      m_pSearchMode(MakeCombo(this, "searchModeCombo", korvel::kSearchModeItems)),
      m_pOk(new QPushButton(QStringLiteral("OK"), this)),
      m_pCancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    m_pName->setObjectName(QStringLiteral("nameEdit"));
    m_pName->setMaxLength(korvel::kSatNameFieldMax);
    m_pLnbFreq->setObjectName(QStringLiteral("lnbFreqEdit"));
    m_pOk->setObjectName(QStringLiteral("okButton"));
    m_pCancel->setObjectName(QStringLiteral("cancelButton"));
    m_pOk->setDefault(true);

    QWidget* fields[8] = {m_pName,    m_pLnbType,   m_pLnbFreq,  m_pDiseqc,
                          m_pTone22k, m_pSwitch012, m_pLnbPower, m_pSearchMode};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        m_pLabels[i] = new QLabel(QString::fromLatin1(kLabelTexts[i]), this);
        m_pLabels[i]->setObjectName(QStringLiteral("label%1").arg(1041 + i));
        grid->addWidget(m_pLabels[i], i, 0);
        grid->addWidget(fields[i], i, 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    QWidget* tabOrder[] = {m_pName,       m_pLnbFreq,  m_pDiseqc, m_pTone22k,  m_pSwitch012,
                           m_pLnbPower, m_pSearchMode, m_pOk,     m_pCancel, m_pLnbType};
    for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i) setTabOrder(tabOrder[i], tabOrder[i + 1]);

    connect(m_pLnbType, &QComboBox::activated, this, &CSatEditDlg::lnbTypeChosen);
    connect(m_pOk, &QPushButton::clicked, this, &CSatEditDlg::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CSatEditDlg::reject);
    setValues(korvel::SatAddValues());
}

void CSatEditDlg::setValues(const korvel::SatEditValues& values) {
    m_Values = values;
    const korvel::SatDialogView view = korvel::OpenSatDialog(m_Values);
    m_pName->setText(QString::fromLatin1(m_Values.name));
    m_pLnbFreq->setText(QString::number(view.freqEntry));
    m_pLnbFreq->setEnabled(view.freqEnabled);
    m_pLnbType->setCurrentIndex(view.choices.lnbType);
    m_pDiseqc->setCurrentIndex(view.choices.diseqc);
    m_pTone22k->setCurrentIndex(view.choices.tone22k);
    m_pSwitch012->setCurrentIndex(view.choices.switch012);
    m_pLnbPower->setCurrentIndex(view.choices.lnbPower);
    m_pSearchMode->setCurrentIndex(view.choices.searchMode);

    using namespace korvel::lang;
    setWindowTitle(DialogLanguage::Caption(m_Language, kSatelliteDialog, view.addMode ? kCaptionAdd : kCaptionEdit));

    m_pName->setFocus(Qt::OtherFocusReason);
    m_pName->selectAll();
}

void CSatEditDlg::setLanguage(const korvel::LanguageTable& table) {
    m_Language = table;
    DialogLanguage::ApplyControlTexts(table, korvel::lang::kSatelliteDialog,
                                      {{1041, m_pLabels[0]}, {1042, m_pLabels[1]}, {1043, m_pLabels[2]},
                                       {1044, m_pLabels[3]}, {1045, m_pLabels[4]}, {1046, m_pLabels[5]},
                                       {1047, m_pLabels[6]}, {1048, m_pLabels[7]}, {1, m_pOk}, {2, m_pCancel}});
}

bool CSatEditDlg::run(korvel::SatEditValues& v) {
    setValues(v);
    if (m_Prompt.execDialog(*this) != QDialog::Accepted) return false;
    v = m_Values;
    return true;
}

void CSatEditDlg::lnbTypeChosen(int item) {
    const std::uint32_t entry = korvel::ChangeSatLnbType(m_Values, item);
    m_pLnbFreq->setText(QString::number(entry));
    m_pLnbFreq->setEnabled(item == korvel::kLnbItemStandard);
}

void CSatEditDlg::accept() {
    korvel::SatDialogChoices choices;
    choices.lnbType = m_pLnbType->currentIndex();
    choices.diseqc = m_pDiseqc->currentIndex();
    choices.tone22k = m_pTone22k->currentIndex();
    choices.switch012 = m_pSwitch012->currentIndex();
    choices.lnbPower = m_pLnbPower->currentIndex();
    choices.searchMode = m_pSearchMode->currentIndex();
    korvel::AcceptSatDialog(m_Values, choices, korvel::ReadSignedField(m_pLnbFreq->text().toStdString()));
    m_Values.name = m_pName->text().toLatin1().toStdString();

    // The frequency field is checked even while disabled.
    const auto freq = FieldValidation::ReadUnsigned(*m_pLnbFreq, 0, korvel::kLnbFreqFieldMax, m_Prompt);
    if (!freq) return;
    m_Values.lnbFreqEntry = *freq;
    QDialog::accept();
}
