// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window whose layout holds word-wrapped text: the layout's minimum size knows
// nothing of the wrapped height, so a longer text would squeeze every other control.

class QWidget;

// From now on, whenever the window's layout changes (a label got a new text), the
// window grows to the height its layout needs at its width, and never becomes lower.
void GrowForWrappedText(QWidget& window);
