#pragma once
// The main window: menu bar, toolbar, status bar and the main view, and the
// document commands New, Open, Save, Save As, recent files and dropped files.

#include <QMainWindow>
#include <QStringList>

#include "RecentFileList.h"

class CQuendroDoc;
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
    };

    CMainFrame(UserPrompt& prompt, Options options, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CQuendroDoc& document() { return *m_pDoc; }
    CQuendroView& view() { return *m_pView; }
    UserPrompt& prompt() { return m_Prompt; }

    // The action of a menu, toolbar or accelerator command, or nullptr.
    QAction* action(int id) const;
    QToolBar* toolBar() const { return m_ToolBar; }
    QMenu* recentFileMenu() const { return m_FileMenu; }
    const RecentFileList& recentFiles() const { return m_Recent; }

    // No argument: a new document; a file name: that file. False when the file
    // could not be opened.
    bool processCommandLine(const QStringList& arguments);

    void OnFileNew();
    void OnFileOpen();
    bool OnFileSave();
    bool OnFileSaveAs();
    void OnFileRecent(int index);
    void OnAppAbout();
    // Asks to save a modified document first; false when cancelled or not opened.
    bool OpenDocumentFile(const QString& path);
    // "Save changes to %1?": true when the document may be discarded.
    bool SaveModified();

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
    bool saveTo(const QString& path);
    // Shows a failed open's or save's reason, or puts the file on the recent list.
    bool reportOrRemember(const QString& error, const QString& path);

    UserPrompt& m_Prompt;
    CQuendroDoc* m_pDoc = nullptr;
    CQuendroView* m_pView = nullptr;
    QToolBar* m_ToolBar = nullptr;
    QMenu* m_FileMenu = nullptr;
    QAction* m_RecentAnchor = nullptr;
    QList<QAction*> m_RecentActions;
    RecentFileList m_Recent;
};
