// SPDX-License-Identifier: GPL-3.0-or-later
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
    // The extra quarter is only room for the inserted marks: "/dev/ttyUSB0" has 12 characters and
    // gets two marks, so 14 fit into the 15 reserved. A text with more separators still works, as
    // the string grows when needed.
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
    // The filter is a child of the line edit it watches, so it is destroyed together with it and
    // m_edit cannot outlive its target.
    explicit PortEnterKey(QLineEdit* edit) : QObject(edit), m_edit(edit) {}

    // Returning false lets an event go on to the line edit. Returning true ends it here, so Enter
    // never climbs to CCommDlg::keyPressEvent, which would close the dialog.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_edit || event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        // An inline completion shows its proposal as selected text. Dropping the selection and
        // moving the cursor to the end keeps that text, and the next typed character is appended
        // instead of replacing it.
        m_edit->deselect();
        m_edit->end(false);
        return true;
    }

private:
    QLineEdit* m_edit;
};

}  // namespace

CCommDlg::CCommDlg(UserPrompt& prompt, EncodeFn encode, bool listTerrestrial, ReceivedFn onReceived,
                   QWidget* parent)
    : QDialog(parent),
      m_prompt(prompt),
      m_listTerrestrial(listTerrestrial),
      m_onReceived(std::move(onReceived)),
      m_session(std::move(encode)),
      m_portGroup(new QGroupBox(QStringLiteral("Serial Port"), this)),
      m_statusGroup(new QGroupBox(QStringLiteral("Status"), this)),
      m_transferGroup(new QGroupBox(QStringLiteral("Data Transfer"), this)),
      m_portCombo(new QComboBox(m_portGroup)),
      m_connect(new QPushButton(QStringLiteral("Connect"), m_portGroup)),
      m_status(new QLabel(m_statusGroup)),
      m_progress(new QProgressBar(m_statusGroup)),
      m_send(new QPushButton(QStringLiteral("PC -> Tarvio"), m_transferGroup)),
      m_receive(new QPushButton(QStringLiteral("Tarvio -> PC"), m_transferGroup)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setWindowTitle(QStringLiteral("Serial Connection"));
    m_portCombo->setObjectName(QStringLiteral("portCombo"));
    m_connect->setObjectName(QStringLiteral("connectButton"));
    m_status->setObjectName(QStringLiteral("statusLine"));
    m_progress->setObjectName(QStringLiteral("progress"));
    m_send->setObjectName(QStringLiteral("sendButton"));
    m_receive->setObjectName(QStringLiteral("receiveButton"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));

    // The devices present; a path can also be typed.
    m_portCombo->setEditable(true);
    m_portCombo->setInsertPolicy(QComboBox::InsertAlphabetically);
    m_portCombo->setMinimumContentsLength(14);
    for (const auto& device : serial::ListSerialPorts()) m_portCombo->addItem(QString::fromStdString(device));
    // With no device found the index is -1, which leaves nothing chosen while the box can still be
    // typed in.
    m_portCombo->setCurrentIndex(m_portCombo->count() > 0 ? 0 : -1);
    // The port last opened, while it is still there (a typed path, such as a pseudo-terminal, too).
    if (const QString port = settings::LastSerialPort(); !port.isEmpty() && QFileInfo::exists(port)) {
        // findText gives -1 for a path that the device scan did not list. Such a path goes into
        // the edit field only and does not become an item.
        const int listed = m_portCombo->findText(port);
        if (listed >= 0) m_portCombo->setCurrentIndex(listed);
        else m_portCombo->setEditText(port);
    }
    // The combo box has a line edit only while it is editable, so this must come after
    // setEditable(true).
    m_portCombo->lineEdit()->installEventFilter(new PortEnterKey(m_portCombo->lineEdit()));
    m_progress->setTextVisible(false);
    m_status->setMinimumWidth(220);
    m_status->setWordWrap(true);
    // QDialog makes its push buttons auto-default, and a focused auto-default button takes Enter
    // as a click. Turning this off lets Enter pass up to keyPressEvent, whichever button has the
    // focus.
    for (QPushButton* b : {m_connect, m_send, m_receive, m_cancel}) b->setAutoDefault(false);

    auto* portLayout = new QHBoxLayout(m_portGroup);
    portLayout->addWidget(m_portCombo, 1);
    portLayout->addWidget(m_connect);
    auto* statusLayout = new QVBoxLayout(m_statusGroup);
    statusLayout->addWidget(m_status);
    statusLayout->addWidget(m_progress);
    auto* transferLayout = new QHBoxLayout(m_transferGroup);
    transferLayout->addWidget(m_send);
    transferLayout->addWidget(m_receive);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_portGroup, 0, 0);
    // The status box spans rows 1 and 2, which leaves the lower right cell to the Cancel button.
    layout->addWidget(m_statusGroup, 1, 0, 2, 1);
    layout->addWidget(m_transferGroup, 0, 1);
    layout->addWidget(m_cancel, 2, 1, Qt::AlignBottom | Qt::AlignRight);

    // A long device path or error wraps the status line; the dialog grows for it.
    GrowForWrappedText(*this);

    // The port is closed at the start, so neither direction can be chosen before onConnectClicked
    // has opened it.
    setDirectionsEnabled(false);
    connect(m_connect, &QPushButton::clicked, this, &CCommDlg::onConnectClicked);
    connect(m_send, &QPushButton::clicked, this, &CCommDlg::onSendClicked);
    connect(m_receive, &QPushButton::clicked, this, &CCommDlg::onReceiveClicked);
    connect(m_cancel, &QPushButton::clicked, this, &CCommDlg::reject);
    connect(&m_session, &serial::SerialSession::statusChanged, m_status, &QLabel::setText);
    // A range of 0..0 (a block without chunks) would make the bar a running busy indicator.
    connect(&m_session, &serial::SerialSession::progressRangeChanged, this,
            [this](int max) { m_progress->setRange(0, std::clamp(max, 1, 0xFFFF)); });
    connect(&m_session, &serial::SerialSession::progressChanged, m_progress, &QProgressBar::setValue);
    connect(&m_session, &serial::SerialSession::transferEnded, this, &CCommDlg::onTransferEnded);
}

// The session gets the same table as the controls, because the status line shows the texts it
// emits through statusChanged.
void CCommDlg::setLanguage(const korvel::LanguageTable& table) {
    DialogLanguage::ApplyControlTexts(table, lang::kSerialDialog,
                                      {{1036, m_portGroup}, {1037, m_statusGroup}, {1026, m_transferGroup},
                                       {1018, m_connect}, {1025, m_send}, {1017, m_receive}, {2, m_cancel}});
    m_session.setLanguage(table);
}

// Both directions share one state: on after a successful open, off while the port is closed and
// from the start of a transfer.
void CCommDlg::setDirectionsEnabled(bool on) {
    m_send->setEnabled(on);
    m_receive->setEnabled(on);
}

// One button serves both ways, and the session's isOpen() decides which: an open port is closed, a
// closed one is opened from the path in the box.
void CCommDlg::onConnectClicked() {
    if (m_session.isOpen()) {
        m_connect->setText(QStringLiteral("Connect"));
        m_session.close();
        setDirectionsEnabled(false);
        return;
    }
    const QString device = m_portCombo->currentText().trimmed();
    // A failed open only reports the session's error. The direction buttons are still off from the
    // closed state and the button keeps its text, so another path can be tried at once.
    if (!m_session.open(FileNameBytes(device))) {
        m_status->setText(BreakablePathText(DisplayFileName(FileNameFromBytes(m_session.lastError()))));
        return;
    }
    // Stored only after the open succeeded, so a mistyped path does not replace the last working
    // one that the constructor preselects.
    settings::RememberSerialPort(device);
    setDirectionsEnabled(true);
    m_connect->setText(QStringLiteral("DisConnect"));
}

// The list's kind is compared with the kind the session learned from the receiver. A null result
// means no objection; otherwise the text is shown and nothing is sent, while the port stays open
// and both buttons stay usable.
void CCommDlg::onSendClicked() {
    if (const char* refusal = protocol::TypeMismatchMessage(m_listTerrestrial, m_session.boxTerrestrial())) {
        m_prompt.showMessage(this, QString::fromLatin1(refusal), QString::fromLatin1(kAppTitle));
        return;
    }
    // Switched off before the start so that a second click cannot begin another transfer during
    // this one. The end of the transfer closes the dialog through onTransferEnded.
    setDirectionsEnabled(false);
    m_session.startSending();
}

// Unlike sending, receiving makes no check here of the list's kind against the receiver's.
void CCommDlg::onReceiveClicked() {
    setDirectionsEnabled(false);
    m_session.startReceiving();
}

// Cancel, Escape, Enter and the window's close button all end here, so closing the session in this
// one place covers each of them. It comes before the base call, so the port is released by the
// time the dialog reports its result.
void CCommDlg::reject() {
    m_session.close();
    QDialog::reject();
}

void CCommDlg::keyPressEvent(QKeyEvent* event) {
    // Enter ends the dialog as Cancel does: no button is the default.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // An Enter typed in the port box does not get this far, since PortEnterKey consumes it.
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Runs for both directions and accepts the dialog either way, so the caller needs imageReceived()
// to tell a completed receive from another ending. The flag is set before the callback runs, and
// an empty callback is skipped because calling it would throw.
void CCommDlg::onTransferEnded(bool received, const std::vector<std::uint8_t>& image) {
    m_bImageReceived = received;
    if (received && m_onReceived) m_onReceived(image);
    QDialog::accept();
}
