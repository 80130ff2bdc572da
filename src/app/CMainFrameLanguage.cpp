// SPDX-License-Identifier: GPL-3.0-or-later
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
            // Each language by its own name, as its file gives it; else by the file's name.
            const korvel::LanguageReadResult read = korvel::ReadLanguageFile(file.path);
            const std::string ownName = read.ok ? korvel::LanguageOwnName(read.table) : std::string();
            QAction* item = menu->addAction(ownName.empty() ? DisplayFileName(FileNameFromBytes(file.name))
                                                            : QString::fromStdString(ownName));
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

QString CMainFrame::languageMessage(int id, std::initializer_list<std::string> args) const {
    return QString::fromStdString(
        korvel::MessageText(m_pView->languageTable(), static_cast<korvel::lang::MessageId>(id), args));
}

QString CMainFrame::LoadLanguage(const QString& path) {
    korvel::ReadFailure failure = korvel::ReadFailure::None;
    return loadLanguage(path, failure);
}

QString CMainFrame::loadLanguage(const QString& path, korvel::ReadFailure& failure) {
    const std::string file = FileNameBytes(AbsoluteFileName(path));
    korvel::LanguageReadResult read = korvel::ReadLanguageFile(file);
    failure = read.failure;
    if (!read.ok) return QString::fromStdString(read.error);
    const std::string notRemembered = korvel::WriteSettingFile(FileNameBytes(m_settingsDir), file);
    m_language->apply(std::move(read.table));
    if (!notRemembered.empty())
        statusBar()->showMessage(languageMessage(
            korvel::lang::kMsgLanguageNotRemembered,
            {FileErrorMessage(notRemembered, m_pView->languageTable()).toStdString()}));
    return {};
}

void CMainFrame::LoadLanguageFromSettings() {
    const std::optional<std::string> path = korvel::ReadSettingFile(FileNameBytes(m_settingsDir));
    if (!path) return;
    korvel::ReadFailure failure = korvel::ReadFailure::None;
    if (loadLanguage(FileNameFromBytes(*path), failure).isEmpty()) return;
    // The path is right when the file is only too large: say so, not that the path is wrong.
    const QString text =
        failure == korvel::ReadFailure::TooLarge
            ? languageMessage(korvel::lang::kMsgLanguageTooLarge,
                              {std::to_string(korvel::kLanguageFileMaxBytes),
                               DisplayFileName(FileNameFromBytes(*path)).toStdString()})
            : QStringLiteral("Language file path is wrong");
    m_prompt.showMessage(this, text, QString::fromLatin1(korvel::kAppTitle));
}

void CMainFrame::openLanguageFile(const QString& path) {
    const QString error = LoadLanguage(path);
    if (!error.isEmpty()) {
        statusBar()->showMessage(languageMessage(
            korvel::lang::kMsgLanguageNotLoaded,
            {FileErrorMessage(error.toStdString(), m_pView->languageTable()).toStdString()}));
        return;
    }
    m_pView->refreshAll();
}
