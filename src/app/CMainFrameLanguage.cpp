// The main frame's part of the language: loading a file, remembering it in
// "Setting.txt", the menu bar's titles and the Language menu's bundled languages.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include "app/CMainFrame.h"
#include "core/Outcome.h"
#include "core/lang/LanguageSlots.h"
#include "dialogs/UserPrompt.h"
#include "document/CQuendroDoc.h"
#include "document/FileNames.h"
#include "view/CQuendroView.h"

QString BundledLanguageDir() {
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(korvel::kLanguageDirName);
}

void CMainFrame::setupLanguage(const Options& options) {
    m_SettingsDir = options.settingsDir.isEmpty() ? QDir::currentPath() : options.settingsDir;

    // Each menu is known by the built-in title it was made with; from here on by identity,
    // so a menu the slot table does not name takes no slot and moves none.
    for (const korvel::LangSlotEntry& entry : korvel::LanguageSlotEntries()) {
        if (entry.kind != korvel::LangTarget::MenuBarItem) continue;
        for (QAction* item : menuBar()->actions()) {
            if (item->menu() && item->text() == QString::fromUtf8(entry.english)) m_MenuBarMenus.insert(entry.id, item->menu());
        }
    }

    // The bundled languages below Open File: one click loads one as Open File would.
    const QString dir = options.languageDir.isEmpty() ? BundledLanguageDir() : options.languageDir;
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
    // Start, New and Open end by applying the remembered language again.
    connect(m_pDoc, &CQuendroDoc::documentReplaced, this, &CMainFrame::LoadLanguageFromSettings);
}

QString CMainFrame::LoadLanguage(const QString& path) {
    const std::string file = FileNameBytes(QFileInfo(path).absoluteFilePath());
    korvel::LanguageReadResult read = korvel::ReadLanguageFile(file);
    if (!read.ok) return QString::fromStdString(read.error);
    const std::string notRemembered = korvel::WriteSettingFile(FileNameBytes(m_SettingsDir), file);
    m_pView->applyLanguage(std::move(read.table));
    applyMenuBarTexts();
    if (!notRemembered.empty()) {
        statusBar()->showMessage(QStringLiteral("The language will not be remembered: %1")
                                     .arg(QString::fromStdString(notRemembered)));
    }
    return {};
}

void CMainFrame::LoadLanguageFromSettings() {
    const std::optional<std::string> path = korvel::ReadSettingFile(FileNameBytes(m_SettingsDir));
    if (!path) return;
    if (!LoadLanguage(FileNameFromBytes(*path)).isEmpty()) {
        m_Prompt.showMessage(this, QStringLiteral("Language file path is wrong"), QString::fromLatin1(korvel::kAppTitle));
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

void CMainFrame::applyMenuBarTexts() {
    const korvel::LanguageTable& table = m_pView->languageTable();
    for (const korvel::LangSlotEntry& entry : korvel::LanguageSlotEntries()) {
        if (entry.kind != korvel::LangTarget::MenuBarItem) continue;
        if (QMenu* menu = menuBarMenu(entry.id)) menu->setTitle(QString::fromStdString(korvel::EntryText(table, entry)));
    }
}
