// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a demo channel database: korvel-demo-gen OUT.qnd [--max]
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/DemoModel.h"
#include "core/ImageCodec.h"
#include "core/QndFile.h"

namespace {

// Builds one of two databases in memory, encodes it and writes the image to the path given. It
// exits with 0 on success or after printing the help, 1 when the write fails and 2 for a command
// line it can't use; the usage text goes to stdout only for help.
constexpr const char* kUsage =
    "usage: korvel-demo-gen OUT.qnd [--max]\n"
    "Writes a demo channel database; --max writes the maximum-size one\n"
    "(128 satellites, 3072 transponders, 1200 tuning records, 4096 TV and\n"
    "2048 radio channels, seven full favourite lists).\n";

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    bool max = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--max") {
            max = true;
        } else if (out.empty() && !arg.empty() && arg[0] != '-') {
            // Only the first path is taken; a second one, an empty argument or an unknown option
            // ends in the error below. A file name with a leading dash has to be written as
            // ./-x.qnd.
            out = arg;
        } else {
            std::cerr << "korvel-demo-gen: unexpected argument " << arg << "\n" << kUsage;
            return 2;
        }
    }
    if (out.empty()) {
        std::cerr << kUsage;
        return 2;
    }

    auto db = std::make_unique<korvel::Database>();
    if (max)
        korvel::MakeMaxModel(*db);
    else
        korvel::MakeDemoModel(*db);
    if (const std::string error = korvel::WriteQndFile(out, korvel::EncodeImage(*db)); !error.empty()) {
        std::cerr << "korvel-demo-gen: " << error << "\n";
        return 1;
    }
    return 0;
}
