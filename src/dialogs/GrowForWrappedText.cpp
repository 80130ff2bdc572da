// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/GrowForWrappedText.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace {

void FitHeight(QWidget& window) {
    QLayout* layout = window.layout();
    if (!layout) return;
    // Applies pending layout changes first, so that the sizes read next belong to the current
    // texts.
    layout->activate();
    // totalHeightForWidth is -1 for a layout whose height does not depend on its width; the
    // maximum then falls back to the minimum size.
    const int needed = std::max(layout->totalHeightForWidth(window.width()), layout->totalMinimumSize().height());
    window.setMinimumHeight(needed);
    if (window.height() < needed) window.resize(window.width(), needed);
}

class WrappedTextWatcher final : public QObject {
public:
    explicit WrappedTextWatcher(QWidget& window) : QObject(&window), m_window(&window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The layout runs its own request first; the fit follows once it has.
        if (watched == m_window && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize ||
                                    event->type() == QEvent::Show)) {
            if (!m_pending) {
                // Several events before the queued call share one fit. The flag is cleared before
                // fitting, so a resize made by the fit can queue one more pass, which then finds
                // nothing to change.
                m_pending = true;
                QMetaObject::invokeMethod(this, [this] {
                    m_pending = false;
                    if (m_window) FitHeight(*m_window);
                }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    bool m_pending = false;
};

}  // namespace

// The window owns the watcher as its child, so nothing has to be removed later.
void GrowForWrappedText(QWidget& window) {
    window.installEventFilter(new WrappedTextWatcher(window));
}
