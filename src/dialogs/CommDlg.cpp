#include "dialogs/CommDlg.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/ImageCodec.h"
#include "core/Outcome.h"
#include "core/lang/LanguageSlots.h"
#include "core/protocol/ReceiverType.h"
#include "dialogs/DialogLanguage.h"
#include "dialogs/FieldValidation.h"
#include "dialogs/GrowForWrappedText.h"
#include "dialogs/RememberedSettings.h"
#include "dialogs/UserPrompt.h"
#include "document/FileNames.h"
#include "serial/PortList.h"

using namespace korvel;

namespace {

// A device path has no spaces to wrap at: a zero-width space after each separator
// lets the status line break inside it instead of widening the dialog.
QString BreakablePathText(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 4);
    for (const QChar c : text) {
        out += c;
        if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('_')) out += QChar(0x200B);
    }
    return out;
}

// Enter in the editable port box takes the path as completed (the inline
// completion's proposal included) and keeps the dialog open; elsewhere Enter ends it.
class PortEnterKey final : public QObject {
public:
    explicit PortEnterKey(QLineEdit* edit) : QObject(edit), m_pEdit(edit) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_pEdit || event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        m_pEdit->deselect();
        m_pEdit->end(false);
        return true;
    }

private:
    QLineEdit* m_pEdit;
};

}  // namespace

CCommDlg::CCommDlg(UserPrompt& prompt, EncodeFn encode, bool listTerrestrial, ReceivedFn onReceived,
                   QWidget* parent)
    : QDialog(parent),
      m_Prompt(prompt),
      m_bListTerrestrial(listTerrestrial),
      m_OnReceived(std::move(onReceived)),
      m_Session(std::move(encode)),
      m_pPortGroup(new QGroupBox(QStringLiteral("Serial Port"), this)),
      m_pStatusGroup(new QGroupBox(QStringLiteral("Status"), this)),
      m_pTransferGroup(new QGroupBox(QStringLiteral("Data Transfer"), this)),
      m_pPortCombo(new QComboBox(m_pPortGroup)),
      m_pConnect(new QPushButton(QStringLiteral("Connect"), m_pPortGroup)),
      m_pStatus(new QLabel(m_pStatusGroup)),
      m_pProgress(new QProgressBar(m_pStatusGroup)),
      m_pSend(new QPushButton(QStringLiteral("PC -> Tarvio"), m_pTransferGroup)),
      m_pReceive(new QPushButton(QStringLiteral("Tarvio -> PC"), m_pTransferGroup)),
      m_pCancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setWindowTitle(QStringLiteral("Serial Connection"));
    m_pPortCombo->setObjectName(QStringLiteral("portCombo"));
    m_pConnect->setObjectName(QStringLiteral("connectButton"));
    m_pStatus->setObjectName(QStringLiteral("statusLine"));
    m_pProgress->setObjectName(QStringLiteral("progress"));
    m_pSend->setObjectName(QStringLiteral("sendButton"));
    m_pReceive->setObjectName(QStringLiteral("receiveButton"));
    m_pCancel->setObjectName(QStringLiteral("cancelButton"));

    // The devices present; a path can also be typed.
    m_pPortCombo->setEditable(true);
    m_pPortCombo->setInsertPolicy(QComboBox::InsertAlphabetically);
    m_pPortCombo->setMinimumContentsLength(14);
    for (const auto& device : serial::ListSerialPorts()) m_pPortCombo->addItem(QString::fromStdString(device));
    m_pPortCombo->setCurrentIndex(m_pPortCombo->count() > 0 ? 0 : -1);
    // The port last opened, while it is still there (a typed path, such as a pseudo-terminal, too).
    if (const QString port = settings::LastSerialPort(); !port.isEmpty() && QFileInfo::exists(port)) {
        const int listed = m_pPortCombo->findText(port);
        if (listed >= 0) m_pPortCombo->setCurrentIndex(listed);
        else m_pPortCombo->setEditText(port);
    }
    m_pPortCombo->lineEdit()->installEventFilter(new PortEnterKey(m_pPortCombo->lineEdit()));
    m_pProgress->setTextVisible(false);
    m_pStatus->setMinimumWidth(220);
    m_pStatus->setWordWrap(true);
    for (QPushButton* b : {m_pConnect, m_pSend, m_pReceive, m_pCancel}) b->setAutoDefault(false);

    auto* portLayout = new QHBoxLayout(m_pPortGroup);
    portLayout->addWidget(m_pPortCombo, 1);
    portLayout->addWidget(m_pConnect);
    auto* statusLayout = new QVBoxLayout(m_pStatusGroup);
    statusLayout->addWidget(m_pStatus);
    statusLayout->addWidget(m_pProgress);
    auto* transferLayout = new QHBoxLayout(m_pTransferGroup);
    transferLayout->addWidget(m_pSend);
    transferLayout->addWidget(m_pReceive);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pPortGroup, 0, 0);
    layout->addWidget(m_pStatusGroup, 1, 0, 2, 1);
    layout->addWidget(m_pTransferGroup, 0, 1);
    layout->addWidget(m_pCancel, 2, 1, Qt::AlignBottom | Qt::AlignRight);

    // A long device path or error wraps the status line; the dialog grows for it.
    GrowForWrappedText(*this);

    setDirectionsEnabled(false);
    connect(m_pConnect, &QPushButton::clicked, this, &CCommDlg::onConnectClicked);
    connect(m_pSend, &QPushButton::clicked, this, &CCommDlg::onSendClicked);
    connect(m_pReceive, &QPushButton::clicked, this, &CCommDlg::onReceiveClicked);
    connect(m_pCancel, &QPushButton::clicked, this, &CCommDlg::reject);
    connect(&m_Session, &serial::SerialSession::statusChanged, m_pStatus, &QLabel::setText);
    // A range of 0..0 (a block without chunks) would make the bar a running busy indicator.
    connect(&m_Session, &serial::SerialSession::progressRangeChanged, this,
            [this](int max) { m_pProgress->setRange(0, std::clamp(max, 1, 0xFFFF)); });
    connect(&m_Session, &serial::SerialSession::progressChanged, m_pProgress, &QProgressBar::setValue);
    connect(&m_Session, &serial::SerialSession::transferEnded, this, &CCommDlg::onTransferEnded);
}

void CCommDlg::setLanguage(const korvel::LanguageTable& table) {
    DialogLanguage::ApplyControlTexts(table, lang::kSerialDialog,
                                      {{1036, m_pPortGroup}, {1037, m_pStatusGroup}, {1026, m_pTransferGroup},
                                       {1018, m_pConnect}, {1025, m_pSend}, {1017, m_pReceive}, {2, m_pCancel}});
}

void CCommDlg::setDirectionsEnabled(bool on) {
    m_pSend->setEnabled(on);
    m_pReceive->setEnabled(on);
}

void CCommDlg::onConnectClicked() {
    if (m_Session.isOpen()) {
        m_pConnect->setText(QStringLiteral("Connect"));
        m_Session.close();
        setDirectionsEnabled(false);
        return;
    }
    const QString device = m_pPortCombo->currentText().trimmed();
    if (!m_Session.open(FileNameBytes(device))) {
        m_pStatus->setText(BreakablePathText(QString::fromStdString(m_Session.lastError())));
        return;
    }
    settings::RememberSerialPort(device);
    setDirectionsEnabled(true);
    m_pConnect->setText(QStringLiteral("DisConnect"));
}

void CCommDlg::onSendClicked() {
    if (const char* refusal = protocol::TypeMismatchMessage(m_bListTerrestrial, m_Session.boxTerrestrial())) {
        m_Prompt.showMessage(this, QString::fromLatin1(refusal), QString::fromLatin1(kAppTitle));
        return;
    }
    setDirectionsEnabled(false);
    m_Session.startSending();
}

void CCommDlg::onReceiveClicked() {
    setDirectionsEnabled(false);
    m_Session.startReceiving();
}

void CCommDlg::reject() {
    m_Session.close();
    QDialog::reject();
}

void CCommDlg::keyPressEvent(QKeyEvent* event) {
    // Enter ends the dialog as Cancel does: no button is the default.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CCommDlg::onTransferEnded(bool received, const std::vector<std::uint8_t>& image) {
    m_bImageReceived = received;
    if (received && m_OnReceived) m_OnReceived(image);
    QDialog::accept();
}
