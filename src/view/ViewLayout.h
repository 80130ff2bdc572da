// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the main view puts its lists and selectors for a given client rectangle.

#include <QList>
#include <QRect>
#include <QSize>

struct ViewLayout {
    int u = 0;  // width unit: a fortieth of the client width
    int m = 0;  // margin: a third of what the units leave over
    QRect satList, tpList, listCombo, channelList, favCombo, favList;
    QList<int> satColumns, tpColumns, channelColumns, favColumns;
};

// The smallest client at which every list keeps its header and a few rows, and every
// column (one width unit at least) stays wider than a digit.
inline constexpr QSize kMinimumViewSize{640, 320};

// Divisions truncate; rects may have zero or negative extents on tiny clients.
ViewLayout ComputeViewLayout(const QRect& client);
