// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start-up picture: a frameless, top-most window without a task-bar entry,
// shaped by the picture with one colour cut out. It fades in, stays, fades out
// and deletes itself; it never takes the focus.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>

// One rectangle, one pixel high, per maximal run of pixels in a row whose colour
// differs from the transparent one. Their union is the visible shape.
QList<QRect> OpaqueRuns(const QImage& picture, const QColor& transparent);
// Top-left corner that centres a window of this size in the available area.
QPoint CentredPosition(const QRect& available, const QSize& size);

class CSplashScreenEx : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStyleFadeIn = 1;
    static constexpr int kStyleFadeOut = 2;
    static constexpr int kStyleShadow = 4;
    static constexpr int kStyleCentre = 8;
    static constexpr int kStyleAll = 15;
    static constexpr int kDefaultTimeoutMs = 2000;
    static constexpr int kFadeInMs = 500;
    static constexpr int kFadeOutMs = 200;

    CSplashScreenEx();

    // parent: the creating window; the splash belongs to its top-level window.
    // timeoutMs 0 keeps the splash until Hide().
    bool Create(QWidget* parent, int timeoutMs, int style);
    // false when the picture is null; the window then stays empty.
    bool SetBitmap(const QImage& picture, std::optional<QColor> transparent);
    void Show();
    void Hide();

    // Shorter fades for tests; the order of events stays.
    void setFadeDurations(int fadeInMs, int fadeOutMs);
    // Fades also where the platform shows none (offscreen tests of the steps).
    void setFadeForced(bool forced) { m_fadeForced = forced; }
    // Called after every fade step, once the step's opacity is set and the window
    // repainted, with that opacity.
    void setFadeStepHook(std::function<void(double)> hook) { m_fadeStepHook = std::move(hook); }
    const QImage& picture() const { return m_picture; }
    int style() const { return m_style; }

    // The built-in 348 x 162 picture on white.
    static QImage defaultPicture();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void startTimeout();
    bool fades() const;
    // Runs the window's opacity from `from` to `to` in steps, then calls `finished`.
    void fade(double from, double to, int durationMs, void (CSplashScreenEx::*finished)());
    void fadeStep(double opacity);
    void closeSplash();

    QImage m_picture;
    int m_timeout = kDefaultTimeoutMs;
    int m_style = 0;
    int m_fadeInMs = kFadeInMs;
    int m_fadeOutMs = kFadeOutMs;
    QPoint m_position;
    bool m_hiding = false;
    bool m_emptyShape = false;
    bool m_fadeForced = false;
    std::function<void(double)> m_fadeStepHook;
};
