// The main frame's part of the language: loading a file, remembering it in
// "Setting.txt" and the Language menu's bundled languages; LanguageApplier puts
// the texts on the window.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include "app/CMainFrame.h"
#include "app/DataPaths.h"
#include "app/LanguageApplier.h"
#include "core/AppInfo.h"
#include "core/lang/LanguageSlots.h"
#include "dialogs/UserPrompt.h"
#include "document/CQuendroDoc.h"
#include "document/FileNames.h"
#include "view/CQuendroView.h"


void CMainFrame::setupLanguage(const Options& options) {
    m_settingsDir = options.settingsDir.isEmpty() ? QDir::currentPath() : options.settingsDir;
    m_language = std::make_unique<LanguageApplier>(*menuBar(), *m_pView);

    // The bundled languages below Open File: one click loads one as Open File would.
    const QString dir = options.languageDir.isEmpty() ? DataPaths::languageDir() : options.languageDir;
    const std::vector<korvel::LanguageFileEntry> bundled = korvel::ListLanguageFiles(FileNameBytes(dir));
    if (QMenu* menu = menuBarMenu(korvel::lang::kLanguageMenu); menu && !bundled.empty()) {
        menu->addSeparator();
        for (const korvel::LanguageFileEntry& file : bundled) {
            QAction* item = menu->addAction(DisplayFileName(FileNameFromBytes(file.name)));
            item->setObjectName(QStringLiteral("language:") + FileNameFromBytes(file.name));
            connect(item, &QAction::triggered, this, [this, path = FileNameFromBytes(file.path)] { openLanguageFile(path); });
        }
    }

    connect(m_pView, &CQuendroView::languageFileChosen, this, &CMainFrame::openLanguageFile);
    // Start, New and Open end by applying the remembered language again; a list that
    // replaces the model (a receive, a download) does not.
    connect(m_doc, &CQuendroDoc::documentStarted, this, &CMainFrame::LoadLanguageFromSettings);
}

QMenu* CMainFrame::menuBarMenu(int which) const { return m_language->menuBarMenu(which); }

QString CMainFrame::LoadLanguage(const QString& path) {
    const std::string file = FileNameBytes(QFileInfo(path).absoluteFilePath());
    korvel::LanguageReadResult read = korvel::ReadLanguageFile(file);
    if (!read.ok) return QString::fromStdString(read.error);
    const std::string notRemembered = korvel::WriteSettingFile(FileNameBytes(m_settingsDir), file);
    m_language->apply(std::move(read.table));
    if (!notRemembered.empty()) {
        statusBar()->showMessage(QStringLiteral("The language will not be remembered: %1")
                                     .arg(QString::fromStdString(notRemembered)));
    }
    return {};
}

void CMainFrame::LoadLanguageFromSettings() {
    const std::optional<std::string> path = korvel::ReadSettingFile(FileNameBytes(m_settingsDir));
    if (!path) return;
    if (!LoadLanguage(FileNameFromBytes(*path)).isEmpty()) {
        m_prompt.showMessage(this, QStringLiteral("Language file path is wrong"), QString::fromLatin1(korvel::kAppTitle));
    }
}

void CMainFrame::openLanguageFile(const QString& path) {
    const QString error = LoadLanguage(path);
    if (!error.isEmpty()) {
        statusBar()->showMessage(QStringLiteral("The language file was not loaded: %1").arg(error));
        return;
    }
    m_pView->refreshAll();
}
