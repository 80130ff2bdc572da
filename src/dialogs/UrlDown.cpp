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

CUrlDown::CUrlDown(UserPrompt& prompt, QWidget* parent, QString targetPath)
    : QDialog(parent),
      m_Prompt(prompt),
      m_TargetPath(std::move(targetPath)),
      m_pLabel(new QLabel(QStringLiteral("URL:"), this)),
      m_pUrl(new QLineEdit(this)),
      m_Progress(new QProgressBar(this)),
      m_pConnect(new QPushButton(QStringLiteral("Connect"), this)),
      m_pExit(new QPushButton(QStringLiteral("Exit"), this)) {
    setWindowTitle(QStringLiteral("Internet Channel Data Loader"));
    m_pUrl->setObjectName(QStringLiteral("urlEdit"));
    m_Progress->setObjectName(QStringLiteral("progress"));
    m_pConnect->setObjectName(QStringLiteral("connectButton"));
    m_pExit->setObjectName(QStringLiteral("exitButton"));
    m_pLabel->setBuddy(m_pUrl);
    m_pUrl->setMinimumWidth(280);
    m_Progress->setRange(0, 100);
    m_Progress->setValue(0);
    // Enter ends the dialog like Exit (see keyPressEvent), so no button is a default.
    for (QPushButton* b : {m_pConnect, m_pExit}) b->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pLabel, 0, 0);
    layout->addWidget(m_pUrl, 0, 1);
    layout->addWidget(m_pConnect, 0, 2);
    layout->addWidget(m_Progress, 1, 0, 1, 2);
    layout->addWidget(m_pExit, 1, 2);
    layout->setColumnStretch(1, 1);

    connect(m_pConnect, &QPushButton::clicked, this, &CUrlDown::onConnectClicked);
    connect(m_pExit, &QPushButton::clicked, this, &CUrlDown::reject);
    connect(&m_Download, &korvel::net::UrlDownload::progress, m_Progress, &QProgressBar::setValue);
    connect(&m_Download, &korvel::net::UrlDownload::finished, this, &CUrlDown::onFinished);
}

CUrlDown::~CUrlDown() { m_Download.abort(); }

void CUrlDown::setLanguage(const korvel::LanguageTable& table) {
    using namespace korvel::lang;
    DialogLanguage::ApplyControlTexts(table, kInternetDialog, {{1039, m_pLabel}, {3, m_pConnect}, {2, m_pExit}});
    setWindowTitle(DialogLanguage::Caption(table, kInternetDialog, kCaptionOnly));
}

void CUrlDown::onConnectClicked() {
    m_pConnect->setEnabled(false);
    const QString text = m_pUrl->text().trimmed();
    if (!korvel::net::IsDownloadableUrl(text)) {
        m_Prompt.showIconMessage(this, QStringLiteral("Invalid URL Address"), QString::fromLatin1(korvel::kAppTitle),
                                 UserPrompt::Icon::Error);
        return;
    }
    m_bDownloaded = false;
    m_Progress->setValue(0);
    m_Download.start(QUrl(text, QUrl::StrictMode), m_TargetPath);
}

void CUrlDown::onFinished(bool ok, quint32 code, const QString& text) {
    const QString caption = QString::fromLatin1(korvel::kAppTitle);
    if (!ok) {
        m_Progress->setValue(0);
        m_Prompt.showIconMessage(this, DownloadFailedMessage(code, text), caption, UserPrompt::Icon::Exclamation);
        return;
    }
    m_bDownloaded = true;
    m_Prompt.showIconMessage(this, QStringLiteral("Download completed successfully!"), caption,
                             UserPrompt::Icon::Information);
    accept();
}

void CUrlDown::reject() {
    m_Download.abort();
    QDialog::reject();
}

void CUrlDown::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString DownloadFailedMessage(quint32 code, const QString& text) {
    const QString hex = QString::number(code, 16).toUpper().rightJustified(8, QLatin1Char('0'));
    const QString detail = text.isEmpty() ? QStringLiteral("No message available.") : text;
    return QStringLiteral("Download failed.  Error = 0x%1\n\n%2").arg(hex, detail);
}
