// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ViewLayout.h"

// Splits the client into three columns, 8, 22 and 10 units wide, with the lists' own column widths
// adding up to the same numbers.
ViewLayout ComputeViewLayout(const QRect& client) {
    const int L = client.left();
    const int T = client.top();
    const int R = L + client.width();
    const int B = T + client.height();
    ViewLayout v;
    const int W = R - L;
    v.u = W / 40;
    // A width of 1010 gives u = 25 and m = 3: the columns start at 3, 206 and 756 and end at 1006,
    // inside the client.
    v.m = (W % 40) / 3;
    const int u = v.u;
    const int x = L + v.m;
    const int h1 = (B - T) / 2 - 5;

    v.satList = QRect(x, T + 10, 8 * u, h1);
    v.satColumns = {4 * u, 4 * u};
    v.tpList = QRect(x, T + 10 + h1, 8 * u, h1 - 10);
    v.tpColumns = {2 * u, u, 2 * u, 3 * u};

    const int x2 = x + 8 * u + v.m;
    v.listCombo = QRect(x2, T + 10, 22 * u, 15);
    v.channelList = QRect(x2, T + 30, 22 * u, (B - T) - 40);
    v.channelColumns = {2 * u, 5 * u, u, 2 * u, 2 * u, 2 * u, 4 * u, 4 * u};

    const int x3 = x2 + 22 * u;
    v.favCombo = QRect(x3, T + 10, 10 * u, 10);
    v.favList = QRect(x3, T + 30, 10 * u, (B - T) - 40);
    v.favColumns = {3 * u, 7 * u};
    return v;
}
