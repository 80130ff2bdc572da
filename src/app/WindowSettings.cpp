// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowSettings.h"

#include <QSettings>

#include "core/AppInfo.h"

namespace {
const QString kGroup = QStringLiteral("Window");
const QString kGeometry = QStringLiteral("Geometry");
const QString kState = QStringLiteral("State");
const QString kStatusBar = QStringLiteral("StatusBar");
}  // namespace

// Geometry stands for the whole record: without that key the result is empty, even if the other
// two are stored.
std::optional<WindowSettings> WindowSettings::load() {
    QSettings settings(korvel::kOrganisation, korvel::kApplication);
    settings.beginGroup(kGroup);
    if (!settings.contains(kGeometry)) return std::nullopt;
    WindowSettings loaded;
    loaded.geometry = settings.value(kGeometry).toByteArray();
    loaded.state = settings.value(kState).toByteArray();
    // A missing key counts as visible, the same default as the member's; a missing state above
    // becomes an empty array.
    loaded.statusBarVisible = settings.value(kStatusBar, true).toBool();
    return loaded;
}

void WindowSettings::save() const {
    QSettings settings(korvel::kOrganisation, korvel::kApplication);
    settings.beginGroup(kGroup);
    // Writing this key is what makes the next load() return a value.
    settings.setValue(kGeometry, geometry);
    settings.setValue(kState, state);
    settings.setValue(kStatusBar, statusBarVisible);
}
