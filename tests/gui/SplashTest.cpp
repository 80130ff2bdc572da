// SPDX-License-Identifier: GPL-3.0-or-later
// The splash window's shape, placement and its life from showing to deleting itself.
#include <QPointer>
#include <QtTest>

#include "GuiFixtures.h"
#include "QtTestRegistry.h"
#include "app/CSplashScreenEx.h"

namespace {

// A picture drawn from rows of characters: '.' white, anything else red.
QImage Picture(const QStringList& rows) {
    // The first row sets the width, so the rows must be equally long: a longer one would write
    // outside the image. RGB32 carries no alpha, which leaves colour alone to tell the pixels
    // apart.
    QImage image(rows.value(0).size(), rows.size(), QImage::Format_RGB32);
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x)
            image.setPixel(x, y, rows[y][x] == QLatin1Char('.') ? qRgb(255, 255, 255) : qRgb(200, 0, 0));
    return image;
}

}  // namespace

// The shape and placement tests call the free functions on small pictures with known answers; the
// later ones drive a real splash through Create, SetBitmap and Show, then wait for it to delete
// itself.
class SplashTest : public QObject {
    Q_OBJECT

private slots:
    // The lists are compared in order, so runs must come top to bottom and left to right. In
    // "xx.xx" the white pixel at x = 2 ends the first run, giving one rectangle at x = 0 and one
    // at x = 3, both 2 wide.
    void opaqueRuns_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<QRect>>("runs");
        QTest::addRow("all white") << QStringList{"....", "...."} << QList<QRect>{};
        QTest::addRow("white pixel splits a row") << QStringList{"xx.xx"}
                                                  << QList<QRect>{QRect(0, 0, 2, 1), QRect(3, 0, 2, 1)};
        QTest::addRow("white row adds nothing") << QStringList{"x..", "...", "..x"}
                                                << QList<QRect>{QRect(0, 0, 1, 1), QRect(2, 2, 1, 1)};
        // Equal rows stay separate rectangles, each one pixel high; they are not merged into a 3
        // by 2 block.
        QTest::addRow("full rows") << QStringList{"xxx", "xxx"}
                                   << QList<QRect>{QRect(0, 0, 3, 1), QRect(0, 1, 3, 1)};
        QTest::addRow("runs at both edges") << QStringList{"x...x", ".xxx."}
                                            << QList<QRect>{QRect(0, 0, 1, 1), QRect(4, 0, 1, 1), QRect(1, 1, 3, 1)};
    }
    void opaqueRuns() {
        QFETCH(QStringList, rows);
        QFETCH(QList<QRect>, runs);
        QCOMPARE(OpaqueRuns(Picture(rows), QColor(255, 255, 255)), runs);
    }

    // Only exact white is cut out; an almost-white pixel stays in the shape.
    void nearWhiteIsOpaque() {
        QImage image(3, 1, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setPixel(1, 0, qRgb(255, 255, 254));
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(OpaqueRuns(image, Qt::white), (QList<QRect>{QRect(1, 0, 1, 1)}));
    }

    void centredPosition() {
        // Half the spare room on each axis: (1024 - 348) / 2 = 338 and (738 - 162) / 2 = 288. The
        // second area adds its own origin, 100 and 30.
        QCOMPARE(CentredPosition(QRect(0, 0, 1024, 738), QSize(348, 162)), QPoint(338, 288));
        QCOMPARE(CentredPosition(QRect(100, 30, 1024, 738), QSize(348, 162)), QPoint(438, 318));
    }

    void builtInPicture() {
        const QImage picture = CSplashScreenEx::defaultPicture();
        QCOMPARE(picture.size(), QSize(348, 162));
        const QList<QRect> runs = OpaqueRuns(picture, Qt::white);
        QVERIFY(!runs.isEmpty());
        // The mask drops the alpha byte, so only the colour is compared.
        QCOMPARE(picture.pixel(0, 161) & 0xFFFFFF, 0xFFFFFFu);  // a corner outside the shape
    }

    // Shown without any user action, it ends and deletes itself; it never takes the focus.
    void endsOnItsOwn() {
        QWidget owner;
        owner.show();
        // The QPointer becomes null once the splash is destroyed, which is how the test sees the
        // deletion.
        QPointer<CSplashScreenEx> splash = new CSplashScreenEx;
        QVERIFY(splash->Create(&owner, 50, CSplashScreenEx::kStyleAll));
        splash->setFadeDurations(20, 20);
        QVERIFY(splash->SetBitmap(Picture({"x.x", "xxx"}), QColor(Qt::white)));
        QCOMPARE(splash->size(), QSize(3, 2));
        QVERIFY(splash->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(splash->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        QVERIFY(splash->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(splash->windowType(), Qt::Tool);
        splash->Show();
        QVERIFY(splash->isVisible());
        QVERIFY(!splash->hasFocus());
        // Point (1, 1) lies in the full lower row; (1, 0) above it is the cut-out pixel.
        QTest::mouseClick(splash.data(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
        QVERIFY(!splash.isNull());  // a click does not end it early
        // This keeps the event loop running, which timers and deferred deletion need, and returns
        // as soon as the pointer is null; 5000 ms is only the limit.
        QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 5000);
    }

    // Every pixel transparent: nothing of the window appears, and it still ends on time.
    void allWhitePictureShowsNothing() {
        QPointer<CSplashScreenEx> splash = new CSplashScreenEx;
        QVERIFY(splash->Create(nullptr, 50, CSplashScreenEx::kStyleAll));
        splash->setFadeDurations(20, 20);
        QVERIFY(splash->SetBitmap(Picture({"...", "..."}), QColor(Qt::white)));
        splash->Show();
        QVERIFY(!splash->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 5000);
    }

    void missingPictureIsRefused() {
        // Never shown here, so it can live on the stack and end with the scope.
        CSplashScreenEx splash;
        QVERIFY(splash.Create(nullptr, 0, CSplashScreenEx::kStyleAll));
        QVERIFY(!splash.SetBitmap(QImage(), QColor(Qt::white)));
    }
};

static RegisterQtTest<SplashTest> g_Register;
#include "SplashTest.moc"
