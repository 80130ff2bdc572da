// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ChEditDlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/lang/LanguageSlots.h"
#include "dialogs/DialogLanguage.h"
#include "dialogs/FieldValidation.h"
#include "dialogs/UserPrompt.h"
#include "document/NameText.h"

namespace {

// In grid row order, which is also the order of the control ids 1030 to 1035 used in setLanguage.
const char* const kLabelTexts[6] = {"Channel Name :", "Video PID :",   "Audio PID :",
                                    "PCR PID :",      "Audio Output:", "Parent Lock"};

}  // namespace

// Builds the controls with the dialog as parent, so Qt deletes them with it. Layout, tab order and
// signals follow, and the closing setValues fills the fields from default values.
CChEditDlg::CChEditDlg(UserPrompt& prompt, QWidget* parent)
    : QDialog(parent),
      m_prompt(prompt),
      m_name(new QLineEdit(this)),
      m_videoPid(new QLineEdit(this)),
      m_audioPid(new QLineEdit(this)),
      m_pcrPid(new QLineEdit(this)),
      m_audioOutput(new QComboBox(this)),
      m_lock(new QRadioButton(QStringLiteral("Lock"), this)),
      m_unlock(new QRadioButton(QStringLiteral("UnLock"), this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setWindowTitle(QString::fromLatin1(korvel::kChCaption));
    m_name->setObjectName(QStringLiteral("nameEdit"));
    m_videoPid->setObjectName(QStringLiteral("videoPidEdit"));
    m_audioPid->setObjectName(QStringLiteral("audioPidEdit"));
    m_pcrPid->setObjectName(QStringLiteral("pcrPidEdit"));
    m_audioOutput->setObjectName(QStringLiteral("audioOutputCombo"));
    m_lock->setObjectName(QStringLiteral("lockRadio"));
    m_unlock->setObjectName(QStringLiteral("unlockRadio"));
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_ok->setDefault(true);
    m_name->setMaxLength(korvel::kChNameFieldMax);
    // The index carries the meaning: setValues selects 1 for AC3 and accept reads every index but
    // 0 as AC3, so the items must keep their order.
    for (const char* item : korvel::kAudioOutputItems) m_audioOutput->addItem(QString::fromLatin1(item));
    // Click focus keeps both radio buttons out of the Tab chain, which is why tabOrder below does
    // not list them.
    m_lock->setFocusPolicy(Qt::ClickFocus);
    m_unlock->setFocusPolicy(Qt::ClickFocus);
    auto* lockGroup = new QButtonGroup(this);
    lockGroup->addButton(m_lock);
    lockGroup->addButton(m_unlock);

    auto* grid = new QGridLayout;
    // Five rows have one field across two columns; the sixth, the parental lock, holds the two
    // radio buttons side by side.
    QWidget* fields[5] = {m_name, m_videoPid, m_audioPid, m_pcrPid, m_audioOutput};
    for (int i = 0; i < 6; ++i) {
        m_labels[i] = new QLabel(QString::fromLatin1(kLabelTexts[i]), this);
        m_labels[i]->setObjectName(QStringLiteral("label%1").arg(1030 + i));
        grid->addWidget(m_labels[i], i, 0);
        if (i < 5) grid->addWidget(fields[i], i, 1, 1, 2);
    }
    grid->addWidget(m_lock, 5, 1);
    grid->addWidget(m_unlock, 5, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    QWidget* tabOrder[] = {m_name, m_videoPid, m_audioPid, m_pcrPid, m_ok, m_cancel, m_audioOutput};
    for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i) setTabOrder(tabOrder[i], tabOrder[i + 1]);

    // clicked comes from the user, not from setChecked, so setValues does not trigger these. The
    // choice goes into m_values at once, without waiting for OK; run relies on that.
    connect(m_lock, &QRadioButton::clicked, this, [this] { m_values.lock = 1; });
    connect(m_unlock, &QRadioButton::clicked, this, [this] { m_values.lock = 0; });
    connect(m_ok, &QPushButton::clicked, this, &CChEditDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CChEditDlg::reject);
    setValues(korvel::ChEditValues{});
}

void CChEditDlg::setValues(const korvel::ChEditValues& values) {
    // The whole set is kept because kind has no field of its own and must survive into what run
    // returns.
    m_values = values;
    m_name->setText(DecodeNameText(*m_charset, m_values.name));
    m_videoPid->setText(QString::number(m_values.videoPid));
    m_audioPid->setText(QString::number(m_values.audioPid));
    m_pcrPid->setText(QString::number(m_values.pcrPid));
    m_videoPid->setEnabled(m_values.kind != korvel::kListRadio);
    (m_values.lock != 0 ? m_lock : m_unlock)->setChecked(true);
    m_audioOutput->setCurrentIndex(m_values.ac3 ? 1 : 0);

    m_name->setFocus(Qt::OtherFocusReason);
    m_name->selectAll();
}

void CChEditDlg::setLanguage(const korvel::LanguageTable& table) {
    // Kept for accept, which passes it to ReadName.
    m_language = table;
    DialogLanguage::ApplyControlTexts(table, korvel::lang::kChannelDialog,
                                      {{1030, m_labels[0]}, {1031, m_labels[1]}, {1032, m_labels[2]},
                                       {1033, m_labels[3]}, {1034, m_labels[4]}, {1035, m_labels[5]},
                                       {1007, m_lock}, {1008, m_unlock}, {1, m_ok}, {2, m_cancel}});
    DialogLanguage::ApplyChoiceTexts(table, korvel::lang::kChannelDialog, {{1029, m_audioOutput}});
}

// Cancel hands back the lock alone: with v.lock 0, a click on Lock and then Cancel, v.lock is 1
// and the result is false. The other fields of v stay as they were.
bool CChEditDlg::run(korvel::ChEditValues& v) {
    setValues(v);
    if (m_prompt.execDialog(*this) != QDialog::Accepted) {
        v.lock = m_values.lock;
        return false;
    }
    v = m_values;
    return true;
}

// Values are read into locals first and stored only when all have passed, so a failed check leaves
// the dialog open and m_values without a mix of old and new fields.
void CChEditDlg::accept() {
    using FieldValidation::ReadUnsigned;
    // One pass in field order; the first failing field keeps the focus. A disabled
    // video PID is checked too.
    if (!FieldValidation::CheckMaxChars(*m_name, korvel::kChNameFieldMax, m_prompt)) return;
    std::optional<std::string> name = FieldValidation::ReadName(*m_name, *m_charset, m_language, m_prompt);
    if (!name) return;
    const auto video = ReadUnsigned(*m_videoPid, 0, korvel::kPidFieldMax, m_prompt);
    if (!video) return;
    const auto audio = ReadUnsigned(*m_audioPid, 0, korvel::kPidFieldMax, m_prompt);
    if (!audio) return;
    const auto pcr = ReadUnsigned(*m_pcrPid, 0, korvel::kPidFieldMax, m_prompt);
    if (!pcr) return;
    m_values.name = std::move(*name);
    m_values.videoPid = *video;
    m_values.audioPid = *audio;
    m_values.pcrPid = *pcr;
    m_values.ac3 = m_audioOutput->currentIndex() != 0;
    // Qualified, as a plain accept() would call this override again. It closes the dialog with
    // Accepted, which run tests for.
    QDialog::accept();
}
