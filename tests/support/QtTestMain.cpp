// SPDX-License-Identifier: GPL-3.0-or-later
// Runs every registered test class; settings go to a temporary directory, which is
// also the current one, so no "Setting.txt" where the tests start changes their texts.
// "<test executable> FrameTest [Qt Test options]" runs one class only.
#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "QtTestRegistry.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QDir::setCurrent(settingsDir.path());
    QStringList arguments = app.arguments();
    QString only;
    if (arguments.size() > 1 && !arguments[1].startsWith(QLatin1Char('-'))) only = arguments.takeAt(1);
    int failures = 0;
    for (const TestFactory& make : TestRegistry()) {
        std::unique_ptr<QObject> test = make();
        if (!only.isEmpty() && only != QLatin1String(test->metaObject()->className())) continue;
        failures += QTest::qExec(test.get(), arguments);
    }
    return failures == 0 ? 0 : 1;
}
