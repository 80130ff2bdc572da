// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include "app/CMainFrame.h"
#include "core/AppInfo.h"
#include "dialogs/UserPrompt.h"
#include "document/FileNames.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QString::fromLatin1(korvel::kOrganisation));
    QApplication::setApplicationName(QString::fromLatin1(korvel::kApplication));
    QApplication::setApplicationVersion(QString::fromLatin1(korvel::kVersion));
    // The desktop entry the window belongs to, for its icon and name in the task bar.
    QGuiApplication::setDesktopFileName(QStringLiteral("korvel"));

    WidgetPrompt prompt;
    CMainFrame::Options options;
    options.showSplash = qEnvironmentVariableIsEmpty("KORVEL_NO_SPLASH");
    CMainFrame frame(prompt, options);
    // File names as the system gives them: arguments() would lose bytes that are not UTF-8.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments.append(DecodeFileName(QByteArray(argv[i])));
    if (!frame.processCommandLine(arguments)) return 1;
    frame.showAsRemembered();
    return app.exec();
}
