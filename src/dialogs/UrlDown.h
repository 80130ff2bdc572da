// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Internet Channel Data Loader": takes a URL and fetches the channel list it names
// into "Temp.QND" in the current directory. One download per dialog: Connect stays
// disabled from its first press. Whatever closes the dialog during a download
// abandons it; the caller reads the file only when downloaded() is true.

#include <QDialog>
#include <QString>

#include "core/lang/LanguageFile.h"
#include "net/DownloadedList.h"
#include "net/UrlDownload.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class UserPrompt;

class CUrlDown : public QDialog {
    Q_OBJECT
public:
    explicit CUrlDown(UserPrompt& prompt, QWidget* parent = nullptr,
                      QString targetPath = QString::fromLatin1(korvel::net::kDownloadFileName));
    ~CUrlDown() override;

    // Takes the label's and buttons' texts and the caption from the language table.
    void setLanguage(const korvel::LanguageTable& table);

    // True once a download succeeded; the file is then complete at the target path.
    bool downloaded() const { return m_bDownloaded; }
    bool downloading() const { return m_download.running(); }

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onConnectClicked();
    void onFinished(bool ok, quint32 code, const QString& text);

    UserPrompt& m_prompt;
    QString m_targetPath;
    korvel::net::UrlDownload m_download;
    bool m_bDownloaded = false;

    QLabel* m_label;
    QLineEdit* m_url;
    QProgressBar* m_Progress;
    QPushButton* m_connect;
    QPushButton* m_exit;
};

// The failure box's text: the code as eight upper-case hex digits, then the text for it.
QString DownloadFailedMessage(quint32 code, const QString& text);
