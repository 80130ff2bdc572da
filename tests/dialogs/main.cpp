// Runs every dialog test class; each registers itself through DialogTestMain.h.
#include <QApplication>
#include <QTest>

#include "DialogTestMain.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failed = 0;
    for (const auto& make : DialogTests()) {
        std::unique_ptr<QObject> test = make();
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed == 0 ? 0 : 1;
}
