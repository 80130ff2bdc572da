// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommands.h"

namespace korvel::cli {

// import-csv: a .qnd file with the order, names, locks and favourites of a CSV list.
void RegisterImportCsvCommand(CLI::App& app, CliContext& context);

}  // namespace korvel::cli
