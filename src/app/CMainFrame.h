// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: menu bar, toolbar, status bar and the main view, and the
// document commands New, Open, Save, Save As, recent files and dropped files.

#include <QMainWindow>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <string>

#include "app/RecentFileList.h"

namespace korvel {
enum class ReadFailure;
}

class CQuendroDoc;
class LanguageApplier;
class CQuendroView;
class QAction;
class QLabel;
class QMenu;
class QToolBar;
class UserPrompt;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    struct Options {
        bool showSplash = true;
        // Where "Setting.txt" is kept; empty: the directory current when the frame is made.
        QString settingsDir = {};
        // The bundled language files; empty: DataPaths::languageDir().
        QString languageDir = {};
    };

    CMainFrame(UserPrompt& prompt, Options options, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CQuendroDoc& document() { return *m_doc; }
    CQuendroView& view() { return *m_pView; }
    UserPrompt& prompt() { return m_prompt; }

    // The action of a menu, toolbar or accelerator command, or nullptr.
    QAction* action(int id) const;
    QToolBar* toolBar() const { return m_toolBar; }
    QMenu* recentFileMenu() const { return m_fileMenu; }
    const RecentFileList& recentFiles() const { return m_recent; }

    // The file names of the command line, its options already read: none, a new
    // document; otherwise the first file. False when the file could not be opened.
    bool processCommandLine(const QStringList& arguments);
    // Shows the window as it was closed last (geometry, maximised or not, toolbar and
    // status bar); maximised the first time.
    void showAsRemembered();

    void onFileNew();
    void onFileOpen();
    bool onFileSave();
    bool onFileSaveAs();
    void onFileRecent(int index);
    void onAppAbout();
    // Language (CMainFrameLanguage.cpp)
    // Reads the language file, applies it to the whole window and remembers its full path in
    // "Setting.txt". Empty on success; else why, and nothing changed. Not being able to
    // write "Setting.txt" is no failure: the status bar tells the language is not remembered.
    QString LoadLanguage(const QString& path);
    // Applies the language that "Setting.txt" names; without that file, nothing. A named
    // file that cannot be loaded gives "Language file path is wrong".
    void LoadLanguageFromSettings();
    QString settingsDir() const { return m_settingsDir; }
    // A menu of the menu bar by its identity (korvel::lang::MenuBarMenu), or nullptr.
    QMenu* menuBarMenu(int which) const;

    // Asks to save a modified document first; false when cancelled or not opened.
    bool openDocumentFile(const QString& path);
    // "Save changes to %1?": true when the document may be discarded.
    bool saveModified();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void showSplash();
    // Puts the frame's own command in the commands table and, when given, in menu.
    QAction* addCommand(QMenu* menu, int id, const QString& text);
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void updateTitle();
    void updateRecentMenu();
    void rememberWindow() const;
    bool saveTo(const QString& path);
    // Shows a failed open's or save's reason, or puts the file on the recent list.
    bool reportOrRemember(const QString& error, const QString& path);

    void setupLanguage(const Options& options);
    // Language > Open File or a bundled language: load it, then refill the lists.
    void openLanguageFile(const QString& path);
    // LoadLanguage, telling why a file could not be read.
    QString loadLanguage(const QString& path, korvel::ReadFailure& failure);
    // A message (korvel::lang::MessageId) in the language shown, %1... filled from args.
    QString languageMessage(int id, std::initializer_list<std::string> args) const;

    UserPrompt& m_prompt;
    CQuendroDoc* m_doc = nullptr;
    CQuendroView* m_pView = nullptr;
    QToolBar* m_toolBar = nullptr;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentAnchor = nullptr;
    QList<QAction*> m_recentActions;
    RecentFileList m_recent;
    QString m_settingsDir;
    std::unique_ptr<LanguageApplier> m_language;
};
