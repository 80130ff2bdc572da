// SPDX-License-Identifier: GPL-3.0-or-later
// send and receive: the serial transfer without the editor.

#include <chrono>
#include <iostream>
#include <memory>
#include <unistd.h>
#include <vector>

#include "cli/CliCommands.h"
#include "core/ImageCodec.h"
#include "core/QndFile.h"
#include "core/protocol/ReceiverType.h"
#include "serial/SerialPort.h"
#include "serial/TransferSession.h"

namespace korvel::cli {

namespace {

using namespace std::chrono_literals;

// How long send waits for the receiver's type before taking it for a satellite model.
constexpr auto kTypeReportWait = 1500ms;

// Holds the options of one send or receive and is filled while the command line is parsed; the
// command's callback then passes it to RunSend or RunReceive. Both open the port through Connect,
// stop the reader while the engine is prepared, restart it, and let the session run until it ends
// or times out. RunSend loads and encodes the file before it touches the port, whereas RunReceive
// closes the port before it decodes and writes. Progress and errors go to stderr, and the result
// travels back as an exit code.
struct SerialOptions {
    std::string file;
    std::string port;
    int timeoutSeconds = 60;
};

// What the transfer shows, once per change: each block's status text on a line of
// its own; the chunk count on a terminal as one line rewritten in place, elsewhere
// once per block, when it is complete. A frame repeated after damage or loss
// changes nothing and prints nothing.
// Sending, the position is the chunk going out (counted from 0); receiving, the chunks stored.
void ShowProgress(serial::TransferSession& session, bool sending) {
    // The state starts with values that no real report has, so the first status and the first
    // count are both printed.
    struct Shown {
        const char* status = nullptr;
        int pos = -1;
        int range = -1;
        bool blockDone = false;
    };
    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    // Both callbacks outlive this function, so they share ownership of the state instead of
    // referring to a local.
    auto shown = std::make_shared<Shown>();
    session.onStatus = [terminal, shown](const char* text) {
        // The pointers are compared, not the characters: a status counts as repeated when the same
        // string object arrives again.
        if (text == shown->status) return;
        *shown = Shown{text};
        // On a terminal the chunk line was left without a line end, so the status must first move
        // off it.
        std::cerr << (terminal ? "\n" : "") << "korvel-cli: " << text << "\n";
    };
    session.onProgress = [terminal, sending, shown](int pos, int range) {
        // With 12 chunks, positions 0 to 11 are shown as 1 to 12, which also lets pos == range
        // mark the last chunk when sending.
        if (sending) ++pos;
        if (pos == shown->pos && range == shown->range) return;
        shown->pos = pos;
        shown->range = range;
        if (terminal) {
            // The carriage return without a newline makes the next count overwrite this one.
            std::cerr << "\rkorvel-cli:   chunk " << pos << " of " << range << std::flush;
        } else if (pos == range && !shown->blockDone) {
            // Stays set until the next status, so a count that returns to the full range does not
            // print a second line.
            shown->blockDone = true;
            std::cerr << "korvel-cli:   chunk " << pos << " of " << range << "\n";
        }
    };
}

// Opens the port, wakes the receiver and asks for its type, as Connect does.
bool Connect(serial::SerialPort& port, serial::TransferSession& session, const std::string& device) {
    // The only failure, and it comes before the reader starts; callers can therefore return on it
    // without Finish and take the reason from the port.
    if (!port.open(device)) return false;
    session.engine().SetOutputOpen(true);
    session.engine().WriteRaw(protocol::kWakeByte);
    // The reader runs before the query goes out, so the answer finds it already listening.
    session.StartReader();
    session.engine().SendFrame(protocol::kQuery);
    return true;
}

// Stops the reader before closing the port it works on. The code is passed through, so a caller
// can write Finish(..., ReportFailure(...)); the message is then printed before the shutdown,
// because arguments are evaluated first.
int Finish(serial::SerialPort& port, serial::TransferSession& session, int code) {
    session.StopReader();
    port.close();
    return code;
}

// Every outcome other than Stalled reads as "no answer". The seconds are the configured limit, not
// a measured time.
std::string NoAnswer(serial::TransferSession::Outcome outcome, int seconds) {
    const char* what = outcome == serial::TransferSession::Outcome::Stalled ? "no progress" : "no answer";
    return std::string(what) + " from the receiver for " + std::to_string(seconds) + " s; transfer abandoned";
}

int RunSend(const SerialOptions& o) {
    const QndLoadResult file = LoadQndFile(o.file);
    if (!file.ok) return ReportFailure(file.error);
    const Database* db = file.database.get();
    const std::vector<std::uint8_t> image = EncodeImage(*db);

    // The port is declared first so that the session built on it is destroyed before it.
    serial::SerialPort port;
    serial::TransferSession session(port, protocol::Role::Pc);
    ShowProgress(session, true);
    if (!Connect(port, session, o.port)) return ReportFailure(port.lastError());
    // The result is not looked at: after the wait the check below works with whatever the engine
    // knows by then.
    session.waitFor({protocol::kBoxTerrestrial, protocol::kBoxSatellite}, kTypeReportWait);
    // A null refusal means that the list and the receiver match; otherwise nothing of the image
    // has been sent yet.
    if (const char* refusal =
            protocol::TypeMismatchMessage(protocol::IsTerrestrialList(*db), session.engine().BoxTerrestrial()))
        return Finish(port, session, ReportFailure(refusal));

    // The reader is halted while the engine gets its new job and runs again before StartSending,
    // so the replies to the first frame are read.
    session.StopReader();
    session.engine().PrepareSend(image, protocol::CountsOf(*db));
    session.StartReader();
    session.engine().StartSending();
    session.endWhenStalled(std::chrono::seconds(o.timeoutSeconds));
    const auto outcome = session.Run(std::chrono::seconds(o.timeoutSeconds));
    if (outcome != serial::TransferSession::Outcome::Sent)
        return Finish(port, session, ReportFailure(NoAnswer(outcome, o.timeoutSeconds)));
    std::cerr << "korvel-cli: sent " << o.file << "\n";
    return Finish(port, session, kExitSuccess);
}

int RunReceive(const SerialOptions& o) {
    serial::SerialPort port;
    serial::TransferSession session(port, protocol::Role::Pc);
    ShowProgress(session, false);
    if (!Connect(port, session, o.port)) return ReportFailure(port.lastError());

    session.StopReader();
    // Unlike RunSend, this does not wait for the receiver's type, as there is no list yet to
    // compare it with.
    session.engine().PrepareReceive();
    session.StartReader();
    session.engine().StartReceiving();
    session.endWhenStalled(std::chrono::seconds(o.timeoutSeconds));
    // The output file is written only after a complete receive, so a timeout leaves an existing
    // file as it was.
    if (const auto outcome = session.Run(std::chrono::seconds(o.timeoutSeconds));
        outcome != serial::TransferSession::Outcome::Received)
        return Finish(port, session, ReportFailure(NoAnswer(outcome, o.timeoutSeconds)));
    Finish(port, session, kExitSuccess);

    // Stored as Save stores the list the editor shows after the receive.
    const std::vector<std::uint8_t> received = session.takeReceived();
    // The model is a block of fixed arrays for thousands of records, so it goes on the heap rather
    // than the stack.
    auto db = std::make_unique<Database>();
    Decode(ConstImageBytes(received.data(), image::kImageSize), *db);
    // An empty string from WriteQndFile means success.
    if (const std::string err = WriteQndFile(o.file, EncodeImage(*db)); !err.empty()) return ReportFailure(err);
    std::cerr << "korvel-cli: received " << o.file << "\n";
    return kExitSuccess;
}

// The options are bound by reference, so o must live until parsing is over. Without --timeout the
// value set in SerialOptions stays.
void AddCommon(CLI::App* cmd, SerialOptions& o) {
    cmd->add_option("--port", o.port, "Serial device, for example /dev/ttyUSB0")->required()->type_name("DEVICE");
    cmd->add_option("--timeout", o.timeoutSeconds,
                    "Give up when the transfer makes no progress (no new chunk stored or acknowledged) for this "
                    "many seconds, 1 to 86400")
        ->check(CLI::Range(1, 86400))
        ->type_name("SECONDS");
}

}  // namespace

void RegisterSerialCommands(CLI::App& app, CliContext& context) {
    // The callback holds a share of the options, which keeps the bound fields alive after this
    // function returns. The context is captured by reference and must outlive the parsing, during
    // which the callback runs.
    auto send = std::make_shared<SerialOptions>();
    auto* sendCmd = app.add_subcommand("send", "Send a .qnd file to the receiver over the serial line");
    sendCmd->add_option("FILE", send->file, "The .qnd file to send")->required();
    AddCommon(sendCmd, *send);
    sendCmd->callback([send, &context] { context.exitCode = RunSend(*send); });

    auto receive = std::make_shared<SerialOptions>();
    auto* receiveCmd = app.add_subcommand("receive", "Fetch the receiver's list over the serial line into a .qnd file");
    receiveCmd->add_option("OUT", receive->file, "The .qnd file to write")->required();
    AddCommon(receiveCmd, *receive);
    receiveCmd->callback([receive, &context] { context.exitCode = RunReceive(*receive); });
}

}  // namespace korvel::cli
