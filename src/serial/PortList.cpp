// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/PortList.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace korvel::serial {

namespace {

namespace fs = std::filesystem;

// Adapters appear in /dev only while plugged in; on-board UART nodes always exist,
// so those count only when the kernel found a UART behind them (type not 0).
constexpr std::array<std::string_view, 6> kAdapterPrefixes{"ttyUSB", "ttyACM", "ttyAMA", "rfcomm", "ttyXRUSB", "ttyCH343USB"};
constexpr std::string_view kUartPrefix = "ttyS";

bool HasDigitSuffix(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || name.size() == prefix.size()) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool UartPresent(const std::string& sysRoot, const std::string& name) {
    std::ifstream in(fs::path(sysRoot) / name / "type");
    int type = 0;
    return in >> type && type != 0;
}

// Text before the number, then the number's value.
bool NaturalLess(const std::string& a, const std::string& b) {
    auto split = [](const std::string& s) {
        std::size_t i = s.size();
        while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1]))) --i;
        const std::string digits = s.substr(i);
        return std::pair{s.substr(0, i), digits.empty() ? -1L : std::stol(digits.substr(0, 9))};
    };
    return split(a) < split(b);
}

}  // namespace

std::vector<std::string> ListSerialPorts(const std::string& devRoot, const std::string& sysRoot) {
    std::vector<std::string> ports;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(devRoot, ec)) {
        const std::string name = entry.path().filename().string();
        bool wanted = std::any_of(kAdapterPrefixes.begin(), kAdapterPrefixes.end(),
                                  [&](std::string_view p) { return HasDigitSuffix(name, p); });
        if (!wanted && HasDigitSuffix(name, kUartPrefix)) wanted = UartPresent(sysRoot, name);
        if (wanted) ports.push_back(entry.path().string());
    }
    // Adapters first: a plugged-in adapter is the port the user most likely wants,
    // and the dialog preselects the first entry.
    const auto onBoard = [](const std::string& path) {
        return HasDigitSuffix(fs::path(path).filename().string(), kUartPrefix);
    };
    std::sort(ports.begin(), ports.end(), [&](const std::string& a, const std::string& b) {
        const bool aOnBoard = onBoard(a);
        const bool bOnBoard = onBoard(b);
        if (aOnBoard != bOnBoard) return bOnBoard;
        return NaturalLess(a, b);
    });
    return ports;
}

}  // namespace korvel::serial
