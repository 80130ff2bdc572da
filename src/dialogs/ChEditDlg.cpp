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

namespace {

const char* const kLabelTexts[6] = {"Channel Name :", "Video PID :",   "Audio PID :",
                                    "PCR PID :",      "Audio Output:", "Parent Lock"};

}  // namespace

CChEditDlg::CChEditDlg(UserPrompt& prompt, QWidget* parent)
    : QDialog(parent),
      m_Prompt(prompt),
      m_pName(new QLineEdit(this)),
      m_pVideoPid(new QLineEdit(this)),
      m_pAudioPid(new QLineEdit(this)),
      m_pPcrPid(new QLineEdit(this)),
      m_pAudioOutput(new QComboBox(this)),
      m_pLock(new QRadioButton(QStringLiteral("Lock"), this)),
      m_pUnlock(new QRadioButton(QStringLiteral("UnLock"), this)),
      m_pOk(new QPushButton(QStringLiteral("OK"), this)),
      m_pCancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setWindowTitle(QString::fromLatin1(korvel::kChCaption));
    m_pName->setObjectName(QStringLiteral("nameEdit"));
    m_pVideoPid->setObjectName(QStringLiteral("videoPidEdit"));
    m_pAudioPid->setObjectName(QStringLiteral("audioPidEdit"));
    m_pPcrPid->setObjectName(QStringLiteral("pcrPidEdit"));
    m_pAudioOutput->setObjectName(QStringLiteral("audioOutputCombo"));
    m_pLock->setObjectName(QStringLiteral("lockRadio"));
    m_pUnlock->setObjectName(QStringLiteral("unlockRadio"));
    m_pOk->setObjectName(QStringLiteral("okButton"));
    m_pCancel->setObjectName(QStringLiteral("cancelButton"));
    m_pOk->setDefault(true);
    m_pName->setMaxLength(korvel::kChNameFieldMax);
    for (const char* item : korvel::kAudioOutputItems) m_pAudioOutput->addItem(QString::fromLatin1(item));
    m_pLock->setFocusPolicy(Qt::ClickFocus);
    m_pUnlock->setFocusPolicy(Qt::ClickFocus);
    auto* lockGroup = new QButtonGroup(this);
    lockGroup->addButton(m_pLock);
    lockGroup->addButton(m_pUnlock);

    auto* grid = new QGridLayout;
    QWidget* fields[5] = {m_pName, m_pVideoPid, m_pAudioPid, m_pPcrPid, m_pAudioOutput};
    for (int i = 0; i < 6; ++i) {
        m_pLabels[i] = new QLabel(QString::fromLatin1(kLabelTexts[i]), this);
        m_pLabels[i]->setObjectName(QStringLiteral("label%1").arg(1030 + i));
        grid->addWidget(m_pLabels[i], i, 0);
        if (i < 5) grid->addWidget(fields[i], i, 1, 1, 2);
    }
    grid->addWidget(m_pLock, 5, 1);
    grid->addWidget(m_pUnlock, 5, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    QWidget* tabOrder[] = {m_pName, m_pVideoPid, m_pAudioPid, m_pPcrPid, m_pOk, m_pCancel, m_pAudioOutput};
    for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i) setTabOrder(tabOrder[i], tabOrder[i + 1]);

    connect(m_pLock, &QRadioButton::clicked, this, [this] { m_Values.lock = 1; });
    connect(m_pUnlock, &QRadioButton::clicked, this, [this] { m_Values.lock = 0; });
    connect(m_pOk, &QPushButton::clicked, this, &CChEditDlg::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CChEditDlg::reject);
    setValues(korvel::ChEditValues{});
}

void CChEditDlg::setValues(const korvel::ChEditValues& values) {
    m_Values = values;
    m_pName->setText(QString::fromLatin1(m_Values.name));
    m_pVideoPid->setText(QString::number(m_Values.videoPid));
    m_pAudioPid->setText(QString::number(m_Values.audioPid));
    m_pPcrPid->setText(QString::number(m_Values.pcrPid));
    m_pVideoPid->setEnabled(m_Values.kind != korvel::kListRadio);
    (m_Values.lock != 0 ? m_pLock : m_pUnlock)->setChecked(true);
    m_pAudioOutput->setCurrentIndex(m_Values.ac3 ? 1 : 0);

    m_pName->setFocus(Qt::OtherFocusReason);
    m_pName->selectAll();
}

void CChEditDlg::setLanguage(const korvel::LanguageTable& table) {
    DialogLanguage::ApplyControlTexts(table, korvel::lang::kChannelDialog,
                                      {{1030, m_pLabels[0]}, {1031, m_pLabels[1]}, {1032, m_pLabels[2]},
                                       {1033, m_pLabels[3]}, {1034, m_pLabels[4]}, {1035, m_pLabels[5]},
                                       {1007, m_pLock}, {1008, m_pUnlock}, {1, m_pOk}, {2, m_pCancel}});
}

bool CChEditDlg::run(korvel::ChEditValues& v) {
    setValues(v);
    if (m_Prompt.execDialog(*this) != QDialog::Accepted) {
        v.lock = m_Values.lock;
        return false;
    }
    v = m_Values;
    return true;
}

void CChEditDlg::accept() {
    using FieldValidation::ReadUnsigned;
    // One pass in field order; the first failing field keeps the focus. A disabled
    // video PID is checked too.
    if (!FieldValidation::CheckMaxChars(*m_pName, korvel::kChNameFieldMax, m_Prompt)) return;
    const auto video = ReadUnsigned(*m_pVideoPid, 0, korvel::kPidFieldMax, m_Prompt);
    if (!video) return;
    const auto audio = ReadUnsigned(*m_pAudioPid, 0, korvel::kPidFieldMax, m_Prompt);
    if (!audio) return;
    const auto pcr = ReadUnsigned(*m_pPcrPid, 0, korvel::kPidFieldMax, m_Prompt);
    if (!pcr) return;
    m_Values.name = m_pName->text().toLatin1().toStdString();
    m_Values.videoPid = *video;
    m_Values.audioPid = *audio;
    m_Values.pcrPid = *pcr;
    m_Values.ac3 = m_pAudioOutput->currentIndex() != 0;
    QDialog::accept();
}
