// SPDX-License-Identifier: GPL-3.0-or-later
// korvel-cli send and receive against korvel-sim over a pseudo-terminal, with the
// files compared byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <thread>

#include "Process.h"
#include "PtyPair.h"
#include "RandomModel.h"
#include "core/DemoModel.h"
#include "core/ImageCodec.h"
#include "core/QndFile.h"
#include "core/protocol/BlockTable.h"
#include "core/protocol/Frame.h"
#include "serial/SerialPort.h"


using namespace korvel;
namespace fs = std::filesystem;

namespace {

// Runs the client and simulator programs as child processes joined by a pseudo-terminal and checks
// their exit codes, stderr texts and resulting files. A typical test writes a list into the
// fixture's own directory, starts a Simulator, passes the device name it printed to Cli, and
// compares the bytes that arrived. Cli blocks until the client has ended, so the simulator has to
// be running first. A simulator that saves a list must be waited for before its file is read,
// because it stores the list only after acknowledging it.
int WaitChild(pid_t pid, std::chrono::milliseconds limit) { return test::WaitProcess(pid, limit); }

pid_t Spawn(const std::vector<std::string>& args, int stdoutFd, const std::string& stderrPath) {
    test::ProcessOutputs outputs;
    outputs.stdoutFd = stdoutFd;
    outputs.stderrPath = stderrPath;
    return test::StartProcess(args, outputs);
}

// A file that cannot be opened gives an empty vector, so a missing result shows up as a failed
// comparison with the original.
std::vector<std::uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string ReadText(const fs::path& p) {
    const auto b = ReadAll(p);
    return {b.begin(), b.end()};
}

// The simulator, started on a pseudo-terminal of its own and stopped at the end.
class Simulator {
public:
    // Takes the first line the simulator prints as the device name, read byte by byte up to the
    // newline. If the pipe cannot be made, no process starts and device stays empty.
    Simulator(std::vector<std::string> args, const fs::path& log) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        args.insert(args.begin(), KORVEL_SIM_PATH);
        m_pid = Spawn(args, fds[1], log.string());
        ::close(fds[1]);
        // The parent's copy of the write end is closed by now, so a simulator that dies early
        // gives end of file here instead of a wait. The 5000 ms limit applies to each byte, not to
        // the whole line.
        std::string line;
        char c = 0;
        pollfd p{fds[0], POLLIN, 0};
        while (::poll(&p, 1, 5000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') line += c;
        ::close(fds[0]);
        device = line;
    }
    ~Simulator() {
        // The guard matters: kill() with pid -1 would signal every process the user may signal,
        // and -1 is what m_pid holds after Wait() or a failed pipe.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            WaitChild(m_pid, std::chrono::seconds(5));
        }
    }
    // The exit code once it ends by itself (--once), -1 if it does not within the limit.
    int Wait(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const int rc = WaitChild(m_pid, limit);
        // Marks the child as dealt with, so the destructor does not signal a pid that may belong
        // to another process by then.
        m_pid = -1;
        return rc;
    }
    // Empty when no name arrived; tests check this before they start a client.
    std::string device;

private:
    pid_t m_pid = -1;
};

struct CliRun {
    int exitCode = -1;
    std::string errors;
};

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test programs running at the same time out of
        // each other's files.
        m_dir = fs::temp_directory_path() /
                ("korvel-e2e-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        // The name of a parameterised test holds a slash, as in FileArrivesByteForByte/SmallToPc,
        // so the path can be two new levels deep.
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path Path(const std::string& name) const { return m_dir / name; }

    // Writes the model as Save would and returns the file's bytes.
    std::vector<std::uint8_t> WriteModel(Database& db, const std::string& name) {
        std::vector<std::uint8_t> img(image::kImageSize);
        Encode(db, ImageBytes(img.data(), image::kImageSize));
        EXPECT_EQ(WriteQndFile(Path(name).string(), img), "");
        // Read back from disk rather than returned from img, because the file also has the tag in
        // front of the image.
        return ReadAll(Path(name));
    }

    // Runs the client to its end and collects its whole stderr. The limit has to stay above the
    // --timeout a test passes (20 s at most here), or the wait would give up before the client
    // reports its own time-out.
    CliRun Cli(std::vector<std::string> args, std::chrono::seconds limit = std::chrono::seconds(30)) {
        args.insert(args.begin(), KORVEL_CLI_PATH);
        const pid_t pid = Spawn(args, -1, Path("cli.err").string());
        CliRun r;
        r.exitCode = WaitChild(pid, limit);
        r.errors = ReadText(Path("cli.err"));
        return r;
    }

    fs::path m_dir;
};

// A kind not named below, such as "empty", gives the database as its constructor leaves it.
std::unique_ptr<Database> Model(const std::string& kind) {
    auto db = std::make_unique<Database>();
    if (kind == "max") MakeMaxModel(*db);
    else if (kind == "demo") MakeDemoModel(*db);
    else if (kind == "random") {
        ModelSizes sizes{};
        sizes.satellites = 9;
        sizes.transponders = 40;
        sizes.tuningRecords = 30;
        sizes.tv = 50;
        sizes.radio = 17;
        // Empty favourite lists lie between filled ones (5, 0, 3, ... 1), so the transfer meets
        // both.
        sizes.favourites = {5, 0, 3, 0, 0, 0, 1};
        MakeRandomModel(*db, 99, sizes);
    }
    return db;
}

// The demo list with only its first satellite renamed. TypeCheckTest expects that name alone to
// make it a terrestrial list.
std::unique_ptr<Database> TerrestrialModel() {
    auto db = Model("demo");
    SetName(db->m_Sat[0].name, "TERRESTRIAL");
    return db;
}

}  // namespace

struct Direction {
    // Becomes the end of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    const char* model;
    bool toReceiver;
    // Extra simulator arguments; empty for an undisturbed line.
    std::vector<std::string> faults;
};

class TransferTest : public EndToEnd, public ::testing::WithParamInterface<Direction> {};

TEST_P(TransferTest, FileArrivesByteForByte) {
    const Direction& d = GetParam();
    auto db = Model(d.model);
    const auto original = WriteModel(*db, "list.qnd");
    // With --once the simulator ends by itself after one transfer, which lets Wait() check its
    // exit code.
    std::vector<std::string> simArgs = {"--once"};
    simArgs.insert(simArgs.end(), d.faults.begin(), d.faults.end());
    // Whichever way the list travels, list.qnd is the source and got.qnd the copy that arrived:
    // the simulator writes it for a send, the client for a receive.
    if (d.toReceiver) {
        simArgs.insert(simArgs.end(), {"--save", Path("got.qnd").string()});
    } else {
        simArgs.insert(simArgs.end(), {"--serve", Path("list.qnd").string()});
    }
    Simulator sim(simArgs, Path("sim.err"));
    ASSERT_FALSE(sim.device.empty()) << ReadText(Path("sim.err"));

    const CliRun run = d.toReceiver ? Cli({"send", Path("list.qnd").string(), "--port", sim.device, "--timeout", "20"})
                                    : Cli({"receive", Path("got.qnd").string(), "--port", sim.device, "--timeout", "20"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // Has to come before got.qnd is read, since on a send the simulator may still be storing it
    // when the client exits.
    EXPECT_EQ(sim.Wait(), 0) << ReadText(Path("sim.err"));
    EXPECT_TRUE(ReadAll(Path("got.qnd")) == original);
    // Both ends showed the last block's status text.
    const char* sending = "Transponder Data Sending...";
    // The sending end shows the "Sending..." text and the receiving end "Tp Data", so the two
    // expectations swap with the direction: for SmallToPc the client must show "Tp Data".
    EXPECT_NE(run.errors.find(d.toReceiver ? sending : "Tp Data"), std::string::npos) << run.errors;
    const std::string simLog = ReadText(Path("sim.err"));
    EXPECT_NE(simLog.find(d.toReceiver ? "Tp Data" : sending), std::string::npos) << simLog;
}

// Leaves out --drop-every, since a lost frame costs the 5 s wait described below.
const std::vector<std::string> kFreeFaults = {"--corrupt-every", "7", "--stray-every", "3", "--repeat-every", "11"};

INSTANTIATE_TEST_SUITE_P(
    Lists, TransferTest,
    ::testing::Values(Direction{"SmallToReceiver", "random", true, {}},
                      Direction{"SmallToPc", "random", false, {}},
                      Direction{"MaximumToReceiver", "max", true, {}},
                      Direction{"MaximumToPc", "max", false, {}},
                      Direction{"MaximumToReceiverWithFaults", "max", true, kFreeFaults},
                      Direction{"MaximumToPcWithFaults", "max", false, kFreeFaults},
                      // One lost frame: the PC's timer sends its last frame again after 5 s.
                      Direction{"EmptyToPcWithALostFrame", "empty", false, {"--drop-every", "60"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndToEnd, RawTransferImageHoldsExactlyTheBlocks) {
    auto db = Model("random");
    const auto original = WriteModel(*db, "list.qnd");
    Simulator sim({"--once", "--save-raw", "--save", Path("raw.qnd").string()}, Path("sim.err"));
    const CliRun run = Cli({"send", Path("list.qnd").string(), "--port", sim.device});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    sim.Wait();
    const auto raw = ReadAll(Path("raw.qnd"));
    // Also guards the std::equal at the end, which does not check the length of raw itself.
    ASSERT_EQ(raw.size(), original.size());
    // Starts from an empty image, so bytes that no block carries, such as the unused rest of a
    // table, must arrive as empty ones.
    auto expected = MakeEmptyImage();
    const auto counts = protocol::CountsOf(*db);
    for (int k = 0; k < protocol::kBlockCount; ++k) {
        const auto at = static_cast<std::ptrdiff_t>(protocol::BlockOffset(k) + image::kQndTagSize);
        const auto len = static_cast<std::ptrdiff_t>(protocol::BlockLength(k, counts));
        // original is a file with its tag and expected a bare image, so the two positions differ
        // by the tag. With a 4-byte tag, a block at image offset 100 is copied from 104 to 100.
        std::copy(original.begin() + at, original.begin() + at + len, expected.begin() + at - 4);
    }
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), raw.begin() + image::kQndTagSize));
}

// An upload the PC breaks off after the receiver's answer to the first offer
// leaves the receiver's own list as it was: a later receive gets it whole.
TEST_F(EndToEnd, BrokenOffUploadLeavesTheServedListIntact) {
    const auto original = WriteModel(*Model("random"), "list.qnd");
    // Runs without --once, because the same simulator has to serve the receive that follows the
    // broken upload.
    Simulator sim({"--serve", Path("list.qnd").string()}, Path("sim.err"));
    ASSERT_FALSE(sim.device.empty()) << ReadText(Path("sim.err"));
    {
        // The inner scope closes this port before the client starts; a device that is still open
        // is refused as in use.
        serial::SerialPort port;
        ASSERT_TRUE(port.open(sim.device)) << port.lastError();
        protocol::FrameBuffer frame{};
        const std::size_t n = protocol::BuildFrame(frame, protocol::OfferBlockCode(0), 0, 0);
        ASSERT_EQ(port.write(frame.data(), n), n);
        std::uint8_t answer[protocol::kHeaderSize] = {};
        std::size_t got = 0;
        // read() may return part of the header, or 0 after a time-out, so the pieces are added up
        // over at most 50 tries.
        for (int i = 0; i < 50 && got < sizeof answer; ++i) got += port.read(answer + got, sizeof answer - got);
        ASSERT_EQ(got, sizeof answer);
        // Byte 3 of a header is the code: the receiver answers the offer of block 0 by requesting
        // block 0.
        EXPECT_EQ(answer[3], protocol::RequestBlockCode(0));
    }
    const CliRun run = Cli({"receive", Path("got.qnd").string(), "--port", sim.device, "--timeout", "20"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(ReadAll(Path("got.qnd")) == original);
}

// Every chunk arriving damaged keeps the line busy but moves nothing: the transfer
// ends after --timeout without progress, and stderr stays a few lines long.
TEST_F(EndToEnd, TransferWithoutProgressEndsAfterTheTimeout) {
    WriteModel(*Model("random"), "list.qnd");
    Simulator sim({"--serve", Path("list.qnd").string(), "--corrupt-every", "1"}, Path("sim.err"));
    ASSERT_FALSE(sim.device.empty()) << ReadText(Path("sim.err"));
    const auto start = std::chrono::steady_clock::now();
    const CliRun run = Cli({"receive", Path("got.qnd").string(), "--port", sim.device, "--timeout", "2"});
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("no progress from the receiver for 2 s"), std::string::npos) << run.errors;
    EXPECT_LT(took, std::chrono::seconds(30));
    EXPECT_LT(std::count(run.errors.begin(), run.errors.end(), '\n'), 5) << run.errors;
    // A receive that fails must not leave a partial file behind.
    EXPECT_FALSE(fs::exists(Path("got.qnd")));
}

struct TypeCase {
    const char* name;
    bool terrestrialList;
    const char* receiver;
    // Compared with the client's whole stderr, so it must match letter for letter.
    const char* refusal;  // nullptr: the list goes
};

class TypeCheckTest : public EndToEnd, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(TypeCheckTest, RefusesTheOtherKindOfList) {
    const TypeCase& c = GetParam();
    auto db = c.terrestrialList ? TerrestrialModel() : Model("demo");
    WriteModel(*db, "list.qnd");
    Simulator sim({"--once", "--type", c.receiver, "--save", Path("got.qnd").string()}, Path("sim.err"));
    const CliRun run = Cli({"send", Path("list.qnd").string(), "--port", sim.device});
    // On a refusal the simulator is not waited for; its destructor stops it.
    if (c.refusal) {
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.errors, std::string("korvel-cli: ") + c.refusal + "\n");
        EXPECT_FALSE(fs::exists(Path("got.qnd")));
    } else {
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(sim.Wait(), 0);  // it stores the list after acknowledging it
        EXPECT_TRUE(fs::exists(Path("got.qnd")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    BothWays, TypeCheckTest,
    ::testing::Values(TypeCase{"SatelliteListToTerrestrialBox", false, "terrestrial",
                               "List File for Q340/Q380/Q300.. but your box is QX340"},
                      TypeCase{"TerrestrialListToSatelliteBox", true, "satellite",
                               "List File for QX340.. buf your box is Q340/Q380/Q300"},
                      TypeCase{"TerrestrialListToTerrestrialBox", true, "terrestrial", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndToEnd, SilentLineEndsAfterTheTimeoutWithoutWritingTheFile) {
    korvel::serial::testing::PtyPair pty;
    const CliRun run = Cli({"receive", Path("out.qnd").string(), "--port", pty.path, "--timeout", "1"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("no answer from the receiver for 1 s"), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists(Path("out.qnd")));
    // What the PC sent meanwhile: the wake byte, Query, then the request for block 0.
    const auto wire = pty.Receive(25, 200);
    // 25 bytes are the wake byte and two frames that are bare 12-byte headers.
    ASSERT_GE(wire.size(), 25u);
    EXPECT_EQ(wire[0], 0x13);
    // Query starts at byte 1, so its code is at 1 + 3 = 4.
    EXPECT_EQ(wire[4], 0);
    // The request starts at 1 + 12 = 13, so its code is at 13 + 3 = 16.
    EXPECT_EQ(wire[16], 3);
}

TEST_F(EndToEnd, PortThatCannotBeOpenedIsReported) {
    // The list has to exist, so that the port is the only thing that can fail.
    WriteModel(*Model("demo"), "list.qnd");
    const CliRun run = Cli({"send", Path("list.qnd").string(), "--port", "/dev/ttyUSB-korvel-none"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "korvel-cli: /dev/ttyUSB-korvel-none: no such device\n");
}
