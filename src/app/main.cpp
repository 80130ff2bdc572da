#include <QApplication>

#include "CMainFrame.h"
#include "UserPrompt.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    QApplication::setApplicationName(QStringLiteral("Quendro"));

    WidgetPrompt prompt;
    CMainFrame::Options options;
    options.showSplash = qEnvironmentVariableIsEmpty("KORVEL_NO_SPLASH");
    CMainFrame frame(prompt, options);
    if (!frame.processCommandLine(app.arguments().mid(1))) return 1;
    frame.showAsRemembered();
    return app.exec();
}
