// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CSplashScreenEx.h"

#include <QGuiApplication>
#include <QPainter>
#include <QVariantAnimation>
#include <QRegion>
#include <QScreen>
#include <QSvgRenderer>
#include <QTimer>
#include <initializer_list>

#include "app/Resources.h"

// Shows a picture as a splash window and takes it through its stages. The order is Create,
// SetBitmap, Show: Create stores the style bits that SetBitmap reads for centring and that Show
// and Hide read for fading. Each stage then starts the next: the fade-in calls startTimeout, its
// timer calls Hide, and the fade-out calls closeSplash. Where fading is unavailable the same path
// runs without the animations.
QList<QRect> OpaqueRuns(const QImage& picture, const QColor& transparent) {
    QList<QRect> runs;
    if (picture.isNull()) return runs;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    // The top byte is masked off here and in each pixel, so only red, green and blue are compared.
    const QRgb cut = transparent.rgb() & 0xFFFFFF;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        int x = 0;
        while (x < rgb.width()) {
            while (x < rgb.width() && (line[x] & 0xFFFFFF) == cut) ++x;
            // In a six-pixel row cut, cut, A, B, cut, A the runs start at 2 and 5, giving QRect(2,
            // y, 2, 1) and QRect(5, y, 1, 1).
            const int start = x;
            while (x < rgb.width() && (line[x] & 0xFFFFFF) != cut) ++x;
            // A row ending in the cut colour leaves start at the row's width; a zero-width run
            // added there would make a fully cut picture look non-empty to SetBitmap.
            if (x > start) runs.append(QRect(start, y, x - start, 1));
        }
    }
    return runs;
}

QPoint CentredPosition(const QRect& available, const QSize& size) {
    // For a 348 x 162 window in a 1920 x 1080 area at the origin this gives (786, 459).
    return {available.left() + (available.width() - size.width()) / 2,
            available.top() + (available.height() - size.height()) / 2};
}

namespace {
// Platforms whose windows cannot be faded or shaped; the splash shows plainly there.
bool PlatformIs(std::initializer_list<const char*> names) {
    const QString platform = QGuiApplication::platformName();
    for (const char* name : names) {
        if (platform == QLatin1String(name)) return true;
    }
    return false;
}
bool CanFade() { return !PlatformIs({"offscreen", "minimal", "wayland", "linuxfb", "vnc", "eglfs"}); }
// Unlike CanFade, this allows wayland: the splash is cut to shape there but appears and goes
// without a fade.
bool CanShape() { return !PlatformIs({"offscreen", "minimal", "linuxfb", "vnc", "eglfs"}); }
}  // namespace

CSplashScreenEx::CSplashScreenEx() : QWidget(nullptr) {
    // Closing deletes the object, so it must be created with new, and a pointer to it is dead
    // after the splash ends.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // paintEvent covers the whole window, whose size SetBitmap fixes to the picture's, so Qt need
    // not fill the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

bool CSplashScreenEx::Create(QWidget* parent, int timeoutMs, int style) {
    m_timeout = timeoutMs;
    m_style = style;
    QWidget* owner = parent ? parent->window() : nullptr;
    // Tool windows get no task-bar entry; the owner keeps the splash above it.
    setParent(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
    if (style & kStyleShadow) setWindowFlag(Qt::NoDropShadowWindowHint, false);
    resize(0, 0);
    return true;
}

bool CSplashScreenEx::SetBitmap(const QImage& picture, std::optional<QColor> transparent) {
    if (picture.isNull()) return false;
    m_picture = picture.convertToFormat(QImage::Format_RGB32);
    setFixedSize(m_picture.size());
    if (m_style & kStyleCentre) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 0, 0);
        m_position = CentredPosition(available, m_picture.size());
    }
    m_emptyShape = false;
    if (transparent) {
        const QList<QRect> runs = OpaqueRuns(m_picture, *transparent);
        // An empty region would clear the mask and show the whole window.
        m_emptyShape = runs.isEmpty();
        // m_emptyShape is settled before the platform is asked, so a fully cut picture stays
        // hidden even where masks do not work.
        if (!m_emptyShape && CanShape()) {
            QRegion shape;
            for (const QRect& run : runs) shape += run;
            setMask(shape);
        }
    }
    return true;
}

void CSplashScreenEx::Show() {
    move(m_position);
    if (m_emptyShape) {
        // Nothing of the picture is left to show; the timer still ends the splash.
        startTimeout();
        return;
    }
    if ((m_style & kStyleFadeIn) && fades()) {
        // Set before show(), or the window could flash at full opacity before the first step.
        setWindowOpacity(0.0);
        show();
        // The timeout counts from the end of the fade: by default Hide comes about 500 + 2000 =
        // 2500 ms after Show.
        fade(0.0, 1.0, m_fadeInMs, &CSplashScreenEx::startTimeout);
    } else {
        show();
        startTimeout();
    }
}

void CSplashScreenEx::startTimeout() {
    // With this as the context object, Qt drops the pending call if the splash is destroyed first.
    if (m_timeout > 0) QTimer::singleShot(m_timeout, this, &CSplashScreenEx::Hide);
}

void CSplashScreenEx::Hide() {
    // The timer and a caller can both get here; the flag lets only the first call start the fade
    // or close.
    if (m_hiding) return;
    m_hiding = true;
    if ((m_style & kStyleFadeOut) && fades() && isVisible()) {
        fade(windowOpacity(), 0.0, m_fadeOutMs, &CSplashScreenEx::closeSplash);
    } else {
        close();
    }
}

bool CSplashScreenEx::fades() const { return m_fadeForced || CanFade(); }

void CSplashScreenEx::fade(double from, double to, int durationMs, void (CSplashScreenEx::*finished)()) {
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(durationMs);
    animation->setStartValue(from);
    animation->setEndValue(to);
    // Both connections are made before start(), so a signal raised inside it is not missed.
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { fadeStep(v.toDouble()); });
    connect(animation, &QVariantAnimation::finished, this, finished);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void CSplashScreenEx::fadeStep(double opacity) {
    setWindowOpacity(opacity);
    // A new opacity waits in the window system connection's buffer until something
    // flushes it; painting the window now sends it with this step, not with the
    // next burst of events.
    repaint();
    // The hook gets the opacity read back from the window, not the value requested.
    if (m_fadeStepHook) m_fadeStepHook(windowOpacity());
}

void CSplashScreenEx::closeSplash() { close(); }

void CSplashScreenEx::setFadeDurations(int fadeInMs, int fadeOutMs) {
    m_fadeInMs = fadeInMs;
    m_fadeOutMs = fadeOutMs;
}

QImage CSplashScreenEx::defaultPicture() {
    InitKorvelResources();
    QImage picture(348, 162, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QSvgRenderer renderer(QStringLiteral(":/korvel/splash.svg"));
    // The null image returned here makes SetBitmap return false.
    if (!renderer.isValid()) return {};
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(0, 0, 348, 162));
    return picture;
}

void CSplashScreenEx::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}
