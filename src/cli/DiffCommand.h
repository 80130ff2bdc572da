// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommands.h"

namespace korvel::cli {

// diff: what differs between two .qnd files; exit 0 same, 1 different, 2 error.
void RegisterDiffCommand(CLI::App& app, CliContext& context);

}  // namespace korvel::cli
