// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The most-recently-used files, newest first, kept in the per-user settings.

#include <QString>
#include <QStringList>

class RecentFileList {
public:
    static constexpr int kSize = 4;

    // Reads the list from the user's settings (organisation and application of core/AppInfo.h).
    RecentFileList();

    const QStringList& files() const { return m_files; }
    // Moves or puts the file at the front, drops the oldest past kSize, and stores the list.
    void add(const QString& path);
    void remove(const QString& path);

private:
    void save() const;
    QStringList m_files;
};
