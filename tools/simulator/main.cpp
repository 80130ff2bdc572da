// SPDX-License-Identifier: GPL-3.0-or-later
// korvel-sim: the receiver's side of the serial transfer, on a pseudo-terminal it
// creates (its path is the first line on stdout) or on a real device.

#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "SimLinks.h"
#include "cli/ProgramOptions.h"
#include "core/Database.h"
#include "core/ImageCodec.h"
#include "core/QndFile.h"
#include "core/protocol/BlockTable.h"
#include "serial/SerialPort.h"
#include "serial/TransferSession.h"

using namespace korvel;

namespace {

// Plays the receiver in a transfer session over a serial device or a new pseudo-terminal, until a
// signal arrives or, with --once, a transfer completes. Outgoing bytes pass through the pacing
// link if asked for, then the faulty link, then the port. The list held is the state that the
// callbacks share: it starts from a file or an empty database, is handed to the engine for
// sending, and is replaced by each list received. The callbacks are set before the reader starts.
std::atomic<bool> g_interrupted{false};

// Does nothing but set the flag, as little else is allowed in a signal handler; the stop condition
// given to the session's Run reads it.
void OnSignal(int) { g_interrupted = true; }

// Both fields come from the same database and are replaced together, so that the counts match the
// image being sent.
struct Served {
    std::vector<std::uint8_t> image;
    protocol::BlockCounts counts;
};

// What the receiver holds, as its own editor would keep it: decoded and encoded again.
Served Normalise(const std::vector<std::uint8_t>& raw) {
    auto db = std::make_unique<Database>();
    Decode(ConstImageBytes(raw.data(), image::kImageSize), *db);
    return Served{EncodeImage(*db), protocol::CountsOf(*db)};
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Receiver simulator for the serial transfer: answers as a Tarvio receiver would.", "korvel-sim"};
    cli::SetUpProgram(app);
    std::string device, serveFile, saveFile, type = "satellite";
    bool saveRaw = false, pace = false, once = false;
    sim::FaultPlan faults;
    int repeatEvery = 0;
    app.add_option("--device", device, "Use this serial device instead of a new pseudo-terminal")->type_name("DEVICE");
    app.add_option("--type", type, "Receiver kind reported on Query: satellite or terrestrial")
        ->check(CLI::IsMember({"satellite", "terrestrial"}))
        ->type_name("KIND");
    app.add_option("--serve", serveFile, "The .qnd file the receiver holds and sends (default: an empty database)")
        ->check(CLI::ExistingFile)
        ->type_name("FILE");
    app.add_option("--save", saveFile, "Where to store each list received, as a .qnd file")->type_name("FILE");
    app.add_flag("--save-raw", saveRaw, "Store the transfer image exactly as it arrived");
    app.add_option("--drop-every", faults.dropEvery, "Lose every n-th frame sent; 0 loses none")
        ->check(CLI::NonNegativeNumber)
        ->type_name("N");
    app.add_option("--corrupt-every", faults.corruptEvery, "Damage every n-th chunk sent; 0 damages none")
        ->check(CLI::NonNegativeNumber)
        ->type_name("N");
    app.add_option("--stray-every", faults.strayEvery, "Send stray bytes before every n-th frame; 0 sends none")
        ->check(CLI::NonNegativeNumber)
        ->type_name("N");
    // 1 is refused because it would answer every block frame with Repeat, and no block would ever
    // get through.
    app.add_option("--repeat-every", repeatEvery, "Answer every n-th block frame with Repeat (n >= 2); 0 never")
        ->check(CLI::Range(2, 1000000) | CLI::IsMember({0}))
        ->type_name("N");
    app.add_flag("--pace", pace, "Move bytes no faster than 115,200 baud");
    app.add_flag("--once", once, "Exit after one completed transfer");
    if (const auto exitCode = cli::ParseCommandLine(app, argc, argv)) return *exitCode;

    serial::SerialPort port;
    int slaveFd = -1;
    if (!device.empty()) {
        if (!port.open(device)) {
            std::cerr << "korvel-sim: " << port.lastError() << "\n";
            return 1;
        }
        std::cout << device << std::endl;
    } else {
        int master = -1;
        char name[256] = {};
        termios raw{};
        ::cfmakeraw(&raw);
        // Raw settings keep the terminal layer from echoing bytes or translating line ends, which
        // would corrupt binary frames.
        if (::openpty(&master, &slaveFd, name, &raw, nullptr) != 0) {
            std::perror("korvel-sim: openpty");
            return 1;
        }
        // Holding the other end open keeps the master readable between connections.
        port.attach(master);
        // The flush in endl matters: a program that starts this one through a pipe waits for the
        // path before it can connect.
        std::cout << name << std::endl;
    }

    Served served;
    if (!serveFile.empty()) {
        auto file = ReadQndFile(serveFile);
        if (!file.ok) {
            std::cerr << "korvel-sim: " << file.error << "\n";
            return 1;
        }
        served = Normalise(file.image);
    } else {
        served = Normalise(MakeEmptyImage());
    }

    // The plan is copied here, so the options must be parsed by now. Each link keeps a reference
    // to the one it wraps, hence the declaration order from the port outwards.
    sim::FaultyLink faulty(port, faults);
    sim::PacedLink paced(faulty);
    // Pacing sits outside the faults, so a dropped frame still takes its time on the line, while
    // stray bytes add none.
    protocol::ByteLink& link = pace ? static_cast<protocol::ByteLink&>(paced) : faulty;
    serial::TransferSession session(link, protocol::Role::Receiver);
    auto& engine = session.engine();
    engine.SetReportedType(type == "terrestrial" ? protocol::kBoxTerrestrial : protocol::kBoxSatellite);
    engine.PrepareSend(served.image, served.counts);

    std::atomic<bool> finished{false};
    int blockFrames = 0;
    session.filter = [&](std::span<const std::uint8_t> f) {
        // An upload broken off after its first offer has emptied the engine's image:
        // every download starts again from the list the receiver holds.
        const std::uint8_t command = f[protocol::kCommandOffset];
        if (command == protocol::RequestBlockCode(0)) engine.PrepareSend(served.image, served.counts);
        // With --repeat-every 3, block frames 3, 6 and 9 get Repeat and a false return. The count
        // runs on across transfers and isn't reset.
        if (repeatEvery < 2 || !protocol::IsBlockCode(command) || ++blockFrames % repeatEvery != 0) return true;
        engine.SendFrame(protocol::kRepeat);
        return false;
    };
    session.onStatus = [](const char* text) { std::cerr << "korvel-sim: " << text << "\n"; };
    session.onReceived = [&](const std::vector<std::uint8_t>& img) {
        // --save-raw affects only the saved file; the list served afterwards is normalised either
        // way.
        std::vector<std::uint8_t> keep = saveRaw ? img : Normalise(img).image;
        if (!saveFile.empty()) {
            const std::string err = WriteQndFile(saveFile, keep);
            std::cerr << "korvel-sim: " << (err.empty() ? "received, saved to " + saveFile : err) << "\n";
        } else {
            std::cerr << "korvel-sim: received\n";
        }
        // The receiver now holds the list it was sent.
        served = Normalise(img);
        engine.PrepareSend(served.image, served.counts);
        // A failed save is only reported: the transfer still counts as completed, and the exit
        // code stays 0.
        if (once) finished = true;
    };
    session.onSent = [&] {
        std::cerr << "korvel-sim: sent\n";
        if (once) finished = true;
    };

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    session.StartReader();
    session.Run(std::chrono::hours(24 * 365), [&] { return g_interrupted.load() || finished.load(); });
    // The reader stops before the fault counters are printed and the port is closed, so it can't
    // be left reading a closed descriptor.
    session.StopReader();
    if (faults.dropEvery || faults.corruptEvery || faults.strayEvery)
        std::cerr << "korvel-sim: dropped " << faulty.dropped << ", corrupted " << faulty.corrupted << ", stray "
                  << faulty.strays << "\n";
    port.close();
    // Still -1 when --device was given, as no pseudo-terminal was opened.
    if (slaveFd >= 0) ::close(slaveFd);
    return 0;
}
