// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Table-model adapters that show the working model in the four lists. They read
// the Database at paint time; the view calls reset() after the model changed.

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/Database.h"
#include "document/NameText.h"

class ListModelBase : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Style {
        QStringList headers;
        QList<int> initialWidths;
        QList<QColor> textColours;  // one per column
        QColor background;
    };

    ListModelBase(const korvel::Database& db, Style style, QObject* parent);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const Style& style() const { return m_style; }
    // Replaces the titles of the first headers.size() columns; the column count stays.
    void setHeaders(const QStringList& headers);
    // Re-reads every row; selections of attached views are cleared.
    void reset();
    // Names read in this set from now on; every shown cell is drawn again, the
    // selections stay.
    void setCharset(const korvel::Charset& set);

protected:
    virtual QString cellText(int row, int column) const = 0;
    const korvel::Database& m_db;
    NameDecoder m_names;

private:
    Style m_style;
};

class SatListModel final : public ListModelBase {
    Q_OBJECT
public:
    SatListModel(const korvel::Database& db, QObject* parent);
    int rowCount(const QModelIndex& parent = {}) const override;

protected:
    QString cellText(int row, int column) const override;
};

// The transponders of one satellite, or no rows when none is chosen. The satellite
// is held by its id: inserting or deleting satellites before it moves its row, not
// the list's content.
class TpListModel final : public ListModelBase {
    Q_OBJECT
public:
    TpListModel(const korvel::Database& db, QObject* parent);
    int rowCount(const QModelIndex& parent = {}) const override;
    void setSatellite(int satIndex);  // -1: none
    // Row of the satellite shown, or -1 when none is chosen or it no longer exists.
    int satellite() const;
    // Transponder index shown in a row, or -1.
    int tpIndexAt(int row) const;

protected:
    QString cellText(int row, int column) const override;

private:
    int m_satId = -1;
    mutable int m_satRow = -1;  // where the id was last found
};

// The TV or the radio play order.
class ChannelListModel final : public ListModelBase {
    Q_OBJECT
public:
    ChannelListModel(const korvel::Database& db, QObject* parent);
    int rowCount(const QModelIndex& parent = {}) const override;
    void setList(int list);
    int list() const { return m_list; }
    // Service index shown in a row, or -1.
    int serviceAt(int row) const;

protected:
    QString cellText(int row, int column) const override;

private:
    int m_list = korvel::kListTv;
};

// One favourite table.
class FavListModel final : public ListModelBase {
    Q_OBJECT
public:
    FavListModel(const korvel::Database& db, QObject* parent);
    int rowCount(const QModelIndex& parent = {}) const override;
    void setTable(int table);
    int table() const { return m_table; }

protected:
    QString cellText(int row, int column) const override;

private:
    int m_table = 0;
};
