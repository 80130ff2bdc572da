// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "document/NameText.h"

namespace {

// Lets the user edit one satellite's values on a working copy, m_values. setValues loads the copy,
// takes the fields' contents from korvel::OpenSatDialog and shows them; lnbTypeChosen follows a
// new LNB type at once; accept reads the fields back. run wraps these steps around a modal showing
// and hands the copy to the caller once accepted. The language and character set should be in
// place before setValues, since the caption and the name are built there.
template <std::size_t N>
QComboBox* MakeCombo(QWidget* parent, const char* name, const std::array<const char*, N>& items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    for (const char* item : items) combo->addItem(QString::fromLatin1(item));
    return combo;
}

// The order must match the fields array in the constructor and the label ids in setLanguage: index
// 2, the LNB frequency, becomes label1043 beside m_lnbFreq.
const char* const kLabelTexts[8] = {"Satellite Name", "LNB Type",    "LNB Freq",  "DiSEqC",
                                    "22Khz Tone",     "0/12 Switch", "LNB Power", "Search Mode"};

}  // namespace

CSatEditDlg::CSatEditDlg(UserPrompt& prompt, QWidget* parent)
    : QDialog(parent),
      m_prompt(prompt),
      m_name(new QLineEdit(this)),
      m_lnbType(MakeCombo(this, "lnbTypeCombo", korvel::kLnbTypeItems)),
      m_lnbFreq(new QLineEdit(this)),
      m_diseqc(MakeCombo(this, "diseqcCombo", korvel::kDiseqcItems)),
      m_tone22k(MakeCombo(this, "tone22kCombo", korvel::kOffOnItems)),
      m_switch012(MakeCombo(this, "switch012Combo", korvel::kOffOnItems)),
      m_lnbPower(MakeCombo(this, "lnbPowerCombo", korvel::kOffOnItems)),
      m_searchMode(MakeCombo(this, "searchModeCombo", korvel::kSearchModeItems)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    m_name->setObjectName(QStringLiteral("nameEdit"));
    m_name->setMaxLength(korvel::kSatNameFieldMax);
    m_lnbFreq->setObjectName(QStringLiteral("lnbFreqEdit"));
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_ok->setDefault(true);

    QWidget* fields[8] = {m_name,    m_lnbType,   m_lnbFreq,  m_diseqc,
                          m_tone22k, m_switch012, m_lnbPower, m_searchMode};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        m_labels[i] = new QLabel(QString::fromLatin1(kLabelTexts[i]), this);
        m_labels[i]->setObjectName(QStringLiteral("label%1").arg(1041 + i));
        grid->addWidget(m_labels[i], i, 0);
        grid->addWidget(fields[i], i, 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // The LNB type comes last although it sits in the second row, so Tab goes from the name
    // straight to the frequency. The loop links neighbours, which takes nine calls for ten
    // widgets.
    QWidget* tabOrder[] = {m_name,       m_lnbFreq,  m_diseqc, m_tone22k,  m_switch012,
                           m_lnbPower, m_searchMode, m_ok,     m_cancel, m_lnbType};
    for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i) setTabOrder(tabOrder[i], tabOrder[i + 1]);

    // The activated signal comes from a user's choice and not from setCurrentIndex, so filling the
    // combos in setValues does not run lnbTypeChosen and overwrite the frequency just shown.
    connect(m_lnbType, &QComboBox::activated, this, &CSatEditDlg::lnbTypeChosen);
    connect(m_ok, &QPushButton::clicked, this, &CSatEditDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CSatEditDlg::reject);
    // Comes last because it writes into the fields and selects combo items, which must exist by
    // then.
    setValues(korvel::SatAddValues());
}

void CSatEditDlg::setValues(const korvel::SatEditValues& values) {
    m_values = values;
    // The view is worked out from m_values, so the assignment above has to come first.
    const korvel::SatDialogView view = korvel::OpenSatDialog(m_values);
    // Decoded with the set in force now; a later setCharset shows in the field only after another
    // setValues.
    m_name->setText(DecodeNameText(*m_charset, m_values.name));
    m_lnbFreq->setText(QString::number(view.freqEntry));
    m_lnbFreq->setEnabled(view.freqEnabled);
    m_lnbType->setCurrentIndex(view.choices.lnbType);
    m_diseqc->setCurrentIndex(view.choices.diseqc);
    m_tone22k->setCurrentIndex(view.choices.tone22k);
    m_switch012->setCurrentIndex(view.choices.switch012);
    m_lnbPower->setCurrentIndex(view.choices.lnbPower);
    m_searchMode->setCurrentIndex(view.choices.searchMode);

    using namespace korvel::lang;
    setWindowTitle(DialogLanguage::Caption(m_language, kSatelliteDialog, view.addMode ? kCaptionAdd : kCaptionEdit));

    m_name->setFocus(Qt::OtherFocusReason);
    m_name->selectAll();
}

void CSatEditDlg::setLanguage(const korvel::LanguageTable& table) {
    // The copy is needed after this call: setValues takes the caption from it, and accept passes
    // it to the name check.
    m_language = table;
    DialogLanguage::ApplyControlTexts(table, korvel::lang::kSatelliteDialog,
                                      {{1041, m_labels[0]}, {1042, m_labels[1]}, {1043, m_labels[2]},
                                       {1044, m_labels[3]}, {1045, m_labels[4]}, {1046, m_labels[5]},
                                       {1047, m_labels[6]}, {1048, m_labels[7]}, {1, m_ok}, {2, m_cancel}});
    DialogLanguage::ApplyChoiceTexts(table, korvel::lang::kSatelliteDialog,
                                     {{1017, m_lnbType}, {1012, m_diseqc}, {1013, m_tone22k}, {1014, m_switch012},
                                      {1015, m_lnbPower}, {1016, m_searchMode}});
}

bool CSatEditDlg::run(korvel::SatEditValues& v) {
    setValues(v);
    // Leaves before v is touched, so after a cancel the caller still has its own values, whatever
    // was done to m_values meanwhile.
    if (m_prompt.execDialog(*this) != QDialog::Accepted) return false;
    v = m_values;
    return true;
}

void CSatEditDlg::lnbTypeChosen(int item) {
    // Works on the working copy right away, not at OK. The entry it returns replaces whatever was
    // typed in the frequency field.
    const std::uint32_t entry = korvel::ChangeSatLnbType(m_values, item);
    m_lnbFreq->setText(QString::number(entry));
    // Only the standard item leaves the frequency open to typing; with another item the field
    // shows the entry but is disabled.
    m_lnbFreq->setEnabled(item == korvel::kLnbItemStandard);
}

void CSatEditDlg::accept() {
    // The name is read before anything is stored, so a refused name leaves m_values as it was and
    // the dialog open.
    std::optional<std::string> name = FieldValidation::ReadName(*m_name, *m_charset, m_language, m_prompt);
    if (!name) return;
    korvel::SatDialogChoices choices;
    choices.lnbType = m_lnbType->currentIndex();
    choices.diseqc = m_diseqc->currentIndex();
    choices.tone22k = m_tone22k->currentIndex();
    choices.switch012 = m_switch012->currentIndex();
    choices.lnbPower = m_lnbPower->currentIndex();
    choices.searchMode = m_searchMode->currentIndex();
    // Gets the frequency as a plain signed reading, ahead of the range check further down. The
    // choices and the name are therefore already in m_values if that check refuses the frequency;
    // the caller's values stay unchanged, since run copies only after acceptance.
    korvel::AcceptSatDialog(m_values, choices, korvel::ReadSignedField(m_lnbFreq->text().toStdString()));
    m_values.name = std::move(*name);

    // The frequency field is checked even while disabled.
    const auto freq = FieldValidation::ReadUnsigned(*m_lnbFreq, 0, korvel::kLnbFreqFieldMax, m_prompt);
    if (!freq) return;
    // Written after AcceptSatDialog, so the range-checked number is the one that stays in the
    // working copy.
    m_values.lnbFreqEntry = *freq;
    QDialog::accept();
}
