// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial devices present on this machine, for the port list.

#include <string>
#include <vector>

namespace korvel::serial {

// USB and ACM adapters, then the on-board ports whose UART is really there, each
// group in natural order (/dev/ttyS2 before /dev/ttyS10). devRoot and sysRoot are for tests.
std::vector<std::string> ListSerialPorts(const std::string& devRoot = "/dev",
                                         const std::string& sysRoot = "/sys/class/tty");

}  // namespace korvel::serial
