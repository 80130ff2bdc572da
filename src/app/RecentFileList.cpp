// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RecentFileList.h"

#include <QSettings>

#include "core/AppInfo.h"
#include "document/FileNames.h"

using korvel::kApplication;
using korvel::kOrganisation;

namespace {
const char* const kSection = "Recent File List";

QString Key(int i) { return QStringLiteral("File%1").arg(i + 1); }

// Files compare by absolute path, as the list stores them.
QString Normalised(const QString& path) { return AbsoluteFileName(path); }

// A name that is not UTF-8 is stored as its bytes; the settings would write it as text with its odd bytes lost.
QVariant Stored(const QString& file) {
    const QByteArray bytes = EncodeFileName(file);
    return QString::fromUtf8(bytes).toUtf8() == bytes ? QVariant(file) : QVariant(bytes);
}

QString Loaded(const QVariant& value) {
    return value.typeId() == QMetaType::QByteArray ? DecodeFileName(value.toByteArray()) : value.toString();
}
}  // namespace

RecentFileList::RecentFileList() {
    QSettings settings(kOrganisation, kApplication);
    settings.beginGroup(kSection);
    for (int i = 0; i < kSize; ++i) {
        const QString file = Loaded(settings.value(Key(i)));
        if (!file.isEmpty() && !m_files.contains(file)) m_files.append(file);
    }
}

void RecentFileList::add(const QString& path) {
    const QString file = Normalised(path);
    m_files.removeAll(file);
    m_files.prepend(file);
    while (m_files.size() > kSize) m_files.removeLast();
    save();
}

void RecentFileList::remove(const QString& path) {
    if (m_files.removeAll(Normalised(path)) > 0) save();
}

void RecentFileList::save() const {
    QSettings settings(kOrganisation, kApplication);
    settings.beginGroup(kSection);
    for (int i = 0; i < kSize; ++i) {
        if (i < m_files.size()) {
            settings.setValue(Key(i), Stored(m_files[i]));
        } else {
            settings.remove(Key(i));
        }
    }
}
