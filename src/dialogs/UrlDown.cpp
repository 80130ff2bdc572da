// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/UrlDown.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "core/Outcome.h"
#include "core/lang/LanguageSlots.h"
#include "dialogs/DialogLanguage.h"
#include "dialogs/UserPrompt.h"

// Runs a download from a typed URL to the target path, with a progress bar, and tells the user how
// it ended. Connect checks the address and starts the downloader, whose signals move the bar and
// finally reach onFinished(), which accepts the dialog on success and leaves it open on failure.
// Exit, Enter and Escape all go through reject(), which aborts the download before the dialog
// closes.
CUrlDown::CUrlDown(UserPrompt& prompt, QWidget* parent, QString targetPath)
    : QDialog(parent),
      m_prompt(prompt),
      m_targetPath(std::move(targetPath)),
      m_label(new QLabel(QStringLiteral("URL:"), this)),
      m_url(new QLineEdit(this)),
      m_Progress(new QProgressBar(this)),
      m_connect(new QPushButton(QStringLiteral("Connect"), this)),
      m_exit(new QPushButton(QStringLiteral("Exit"), this)) {
    setWindowTitle(QStringLiteral("Internet Channel Data Loader"));
    m_url->setObjectName(QStringLiteral("urlEdit"));
    m_Progress->setObjectName(QStringLiteral("progress"));
    m_connect->setObjectName(QStringLiteral("connectButton"));
    m_exit->setObjectName(QStringLiteral("exitButton"));
    m_label->setBuddy(m_url);
    m_url->setMinimumWidth(280);
    // The downloader's progress value goes straight into the bar, and QProgressBar ignores a value
    // outside this range.
    m_Progress->setRange(0, 100);
    m_Progress->setValue(0);
    // Enter ends the dialog like Exit (see keyPressEvent), so no button is a default.
    for (QPushButton* b : {m_connect, m_exit}) b->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_label, 0, 0);
    layout->addWidget(m_url, 0, 1);
    layout->addWidget(m_connect, 0, 2);
    layout->addWidget(m_Progress, 1, 0, 1, 2);
    layout->addWidget(m_exit, 1, 2);
    layout->setColumnStretch(1, 1);

    connect(m_connect, &QPushButton::clicked, this, &CUrlDown::onConnectClicked);
    connect(m_exit, &QPushButton::clicked, this, &CUrlDown::reject);
    connect(&m_download, &korvel::net::UrlDownload::progress, m_Progress, &QProgressBar::setValue);
    connect(&m_download, &korvel::net::UrlDownload::finished, this, &CUrlDown::onFinished);
}

// Covers a dialog destroyed without passing through reject(). The body runs before any member is
// destroyed, so the abort still has a whole object to work on.
CUrlDown::~CUrlDown() { m_download.abort(); }

void CUrlDown::setLanguage(const korvel::LanguageTable& table) {
    using namespace korvel::lang;
    DialogLanguage::ApplyControlTexts(table, kInternetDialog, {{1039, m_label}, {3, m_connect}, {2, m_exit}});
    setWindowTitle(DialogLanguage::Caption(table, kInternetDialog, kCaptionOnly));
    m_download.setLanguage(table);
}

void CUrlDown::onConnectClicked() {
    m_connect->setEnabled(false);
    const QString text = m_url->text().trimmed();
    if (!korvel::net::IsDownloadableUrl(text)) {
        m_prompt.showIconMessage(this, QStringLiteral("Invalid URL Address"), QString::fromLatin1(korvel::kAppTitle),
                                 UserPrompt::Icon::Error);
        return;
    }
    m_bDownloaded = false;
    m_Progress->setValue(0);
    // Strict mode does not repair a malformed address, as QUrl's default tolerant mode would.
    m_download.start(QUrl(text, QUrl::StrictMode), m_targetPath);
}

void CUrlDown::onFinished(bool ok, quint32 code, const QString& text) {
    const QString caption = QString::fromLatin1(korvel::kAppTitle);
    if (!ok) {
        m_Progress->setValue(0);
        m_prompt.showIconMessage(this, DownloadFailedMessage(code, text), caption, UserPrompt::Icon::Exclamation);
        return;
    }
    // Set before accept() ends the dialog, so a caller back from exec() finds downloaded() true.
    m_bDownloaded = true;
    m_prompt.showIconMessage(this, QStringLiteral("Download completed successfully!"), caption,
                             UserPrompt::Icon::Information);
    accept();
}

void CUrlDown::reject() {
    m_download.abort();
    QDialog::reject();
}

// Takes both the main and the keypad Enter key. Escape goes on to QDialog, which calls the
// overridden reject() too.
void CUrlDown::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString DownloadFailedMessage(quint32 code, const QString& text) {
    // A 32-bit code has at most eight hex digits, so it is padded but never cut: 404 is 0x194 and
    // reads 00000194.
    const QString hex = QString::number(code, 16).toUpper().rightJustified(8, QLatin1Char('0'));
    const QString detail = text.isEmpty() ? QStringLiteral("No message available.") : text;
    // The two-argument arg() fills both places in one pass, so a %1 or %2 inside the detail text
    // stays as it is.
    return QStringLiteral("Download failed.  Error = 0x%1\n\n%2").arg(hex, detail);
}
