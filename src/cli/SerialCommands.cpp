#include "CliCommands.h"

namespace korvel::cli {

void RegisterSerialCommands(CLI::App& /*app*/, CliContext& /*context*/) {}

}  // namespace korvel::cli
