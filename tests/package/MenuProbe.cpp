// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded into an installed korvel with LD_PRELOAD: once the window is up it lists the
// Language menu, clicks each bundled language in turn and prints the File menu's title
// after each, then ends the program. It sees the window only through Qt's object tree,
// so what it reports is what the installed program itself found and did.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

namespace {

QMenu* FindMenu(const char* name) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (QMenu* menu = top->findChild<QMenu*>(QString::fromLatin1(name))) return menu;
    }
    return nullptr;
}

void Report() {
    QMenu* language = FindMenu("languageMenu");
    QMenu* file = FindMenu("fileMenu");
    if (!language || !file) {
        std::printf("no language or file menu\n");
    } else {
        QStringList items;
        for (QAction* item : language->actions()) items << (item->isSeparator() ? QStringLiteral("-") : item->text());
        std::printf("menu:%s\n", qPrintable(items.join(QLatin1Char('|'))));
        for (QAction* item : language->actions()) {
            if (!item->objectName().startsWith(QLatin1String("language:"))) continue;
            item->trigger();
            std::printf("loaded:%s:%s\n", qPrintable(item->text()), qPrintable(file->title()));
        }
        if (QApplication::activeModalWidget()) std::printf("a message box is open\n");
    }
    std::fflush(stdout);
    // Ends at once: nothing of the user's (window place, recent files) is written.
    _exit(0);
}

void Arm() { QTimer::singleShot(0, &Report); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Arm)
