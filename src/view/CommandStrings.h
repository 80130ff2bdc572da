// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status-bar prompt (first line) and tooltip (second line) of each command.

#include <QString>

// The whole string of a command, lines separated by '\n'; empty when it has none.
QString CommandString(int id);
QString StatusPrompt(int id);
QString ToolTipText(int id);
