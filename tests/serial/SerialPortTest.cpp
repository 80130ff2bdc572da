// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "PtyPair.h"
#include "core/TextTable.h"
#include "core/protocol/PortErrorTexts.h"
#include "serial/PortList.h"
#include "serial/SerialPort.h"

using namespace korvel::serial;
using namespace korvel::serial::testing;

TEST(SerialPort, OpenAppliesTheLineModeWhateverWasSetBefore) {
    PtyPair pty;
    ASSERT_FALSE(pty.path.empty());
    termios old{};
    ASSERT_EQ(::tcgetattr(pty.slave, &old), 0);
    ::cfsetspeed(&old, B9600);
    // CSIZE is a mask of several bits and has to be cleared before CS7 is set. Each setting here
    // is one that open() must undo.
    old.c_cflag = (old.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS7 | PARENB | CSTOPB | CRTSCTS;
    old.c_iflag |= IXON | IXOFF | ICRNL;
    old.c_lflag |= ICANON | ECHO;
    ASSERT_EQ(::tcsetattr(pty.slave, TCSANOW, &old), 0);

    SerialPort port;
    ASSERT_TRUE(port.open(pty.path)) << port.lastError();
    termios now{};
    // The settings belong to the terminal, not to a descriptor, so the test's own slave descriptor
    // shows what the port applied.
    ASSERT_EQ(::tcgetattr(pty.slave, &now), 0);
    EXPECT_EQ(::cfgetospeed(&now), static_cast<speed_t>(B115200));
    EXPECT_EQ(::cfgetispeed(&now), static_cast<speed_t>(B115200));
    EXPECT_EQ(now.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(now.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    // Frames are binary: with IXON an incoming 0x13, also the wake byte, would be taken as a stop
    // signal, and ICRNL would turn 0x0D into 0x0A.
    EXPECT_EQ(now.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INPCK | PARMRK), 0u);
    // ICANON would hold bytes back until a line end, and ECHO would send received bytes back to
    // the other side.
    EXPECT_EQ(now.c_lflag & (ICANON | ECHO | ISIG), 0u);
    // Output processing could insert a 0x0D before each 0x0A.
    EXPECT_EQ(now.c_oflag & OPOST, 0u);
}

TEST(SerialPort, SecondOpenOfTheSameDeviceFailsAndHoldsNothing) {
    PtyPair pty;
    SerialPort first, second, third;
    ASSERT_TRUE(first.open(pty.path));
    EXPECT_FALSE(second.open(pty.path));
    EXPECT_NE(second.lastError().find("in use"), std::string::npos) << second.lastError();
    EXPECT_FALSE(second.isOpen());
    EXPECT_TRUE(first.close());
    // The failed attempt left no lock or exclusive flag behind.
    EXPECT_TRUE(third.open(pty.path)) << third.lastError();
    EXPECT_FALSE(first.close());  // closing a closed port reports false
}

struct OpenFailure {
    const char* name;
    std::string device;
    // Only a part of the message, since the device name usually stands before it.
    const char* reason;
};

class OpenFailureTest : public ::testing::TestWithParam<OpenFailure> {};

TEST_P(OpenFailureTest, SaysWhy) {
    SerialPort port;
    EXPECT_FALSE(port.open(GetParam().device));
    EXPECT_FALSE(port.isOpen());
    EXPECT_NE(port.lastError().find(GetParam().reason), std::string::npos) << port.lastError();
}

// /dev/null exists and can be opened, but it has no terminal settings, which gives it a reason of
// its own.
INSTANTIATE_TEST_SUITE_P(
    Devices, OpenFailureTest,
    ::testing::Values(OpenFailure{"Missing", "/dev/ttyUSB-korvel-none", "no such device"},
                      OpenFailure{"NothingSelected", "", "no port selected"},
                      OpenFailure{"NotATerminal", "/dev/null", "not a serial device"}),
    [](const auto& info) { return std::string(info.param.name); });

// The port's own reasons come out translated with the device as it is; a form whose
// fields differ from the English's stays English; a system's reason passes unchanged.
TEST(PortErrors, InTheLanguageOfTheirTexts) {
    using korvel::protocol::PortErrorText;
    // Starts as a copy of the English forms, so a text not replaced below stays English.
    korvel::protocol::PortErrorFormats german = korvel::TextStrings(korvel::protocol::kPortErrorTexts);
    const auto set = [&german](PortErrorText t, const char* text) { german[static_cast<std::size_t>(t)] = text; };
    set(PortErrorText::NoPortSelected, "kein Anschluss gewählt");
    set(PortErrorText::NoSuchDevice, "kein solches Gerät");  // lost its %1
    set(PortErrorText::InUse, "%1 wird von einem anderen Programm benutzt");
    set(PortErrorText::NotSerialDevice, "%1: keine serielle Schnittstelle");
    // In "/dev/a: b: in use by another program" the device itself contains ": ", so the split has
    // to come at the known reason, giving "/dev/a: b". With nothing before the colon there is no
    // device, and the text stays as it is.
    const struct {
        std::string error;
        std::string shown;
    } cases[] = {
        {"no port selected", "kein Anschluss gewählt"},
        {"/dev/ttyUSB0: no such device", "/dev/ttyUSB0: no such device"},
        {"/dev/a: b: in use by another program", "/dev/a: b wird von einem anderen Programm benutzt"},
        {"/dev/null: not a serial device", "/dev/null: keine serielle Schnittstelle"},
        {"/dev/ttyS0: Input/output error", "/dev/ttyS0: Input/output error"},
        {": in use by another program", ": in use by another program"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(korvel::protocol::PortErrorIn(c.error, german), c.shown) << c.error;
        // With the English forms every message must come out exactly as it went in.
        EXPECT_EQ(korvel::protocol::PortErrorIn(c.error, korvel::TextStrings(korvel::protocol::kPortErrorTexts)),
                  c.error);
    }
}

TEST(SerialPort, ReadReportsPartialCountsAsSuccess) {
    PtyPair pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.path));
    pty.Send({1, 2, 3, 4, 5});
    std::uint8_t buf[64] = {};
    // The buffer has room for 64 bytes, but read() returns the 5 that came instead of waiting for
    // it to fill.
    EXPECT_EQ(port.read(buf, sizeof buf), 5u);
    EXPECT_EQ(buf[4], 5);
    std::uint8_t b = 0;
    EXPECT_FALSE(port.readByte(b));  // silent line: false after the time-out
    EXPECT_EQ(port.read(buf, 0), 0u);
}

TEST(SerialPort, WriteSendsEveryByteOfAFullFrame) {
    PtyPair pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.path));
    // The size of a full frame: a 12-byte header and 512 bytes of payload.
    std::vector<std::uint8_t> frame(524);
    // Runs through all 256 byte values, so control bytes such as 0x0A and 0x13 must also pass
    // unchanged.
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(port.write(frame.data(), frame.size()), 524u);
    EXPECT_EQ(pty.Receive(524), frame);
    EXPECT_EQ(port.write(frame.data(), 0), 0u);
}

TEST(SerialPort, NothingIsWrittenOrReadAfterClose) {
    PtyPair pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.path));
    port.close();
    const std::uint8_t b = 0x13;
    EXPECT_EQ(port.write(&b, 1), 0u);
    std::uint8_t in = 0;
    EXPECT_FALSE(port.readByte(in));
    // Waits 200 ms to show that the refused byte did not reach the line.
    EXPECT_TRUE(pty.Receive(1, 200).empty());
}

TEST(SerialPort, WakeEndsAReadWaitingInAnotherThread) {
    PtyPair pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.path));
    ASSERT_TRUE(port.setTimeouts(60000));  // a read would otherwise wait a minute
    std::atomic<bool> returned{false};
    std::thread reader([&] {
        std::uint8_t buf[16];
        port.read(buf, sizeof buf);
        returned = true;
    });
    // Wakes again and again, because the test cannot tell when the thread has entered its read and
    // a single wake might come too early.
    while (!returned) {
        port.WakeReader();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    reader.join();
    EXPECT_TRUE(returned);
}

// Adapters come before the on-board ports, each group in natural order.
TEST(PortList, OffersAdaptersFirstAndOnlyTheUartsThatExist) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("korvel-ports-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "dev");
    // The last four names must be passed over: a port needs a known prefix followed by a number.
    for (const char* n : {"ttyUSB10", "ttyUSB2", "ttyACM0", "ttyS0", "ttyS1", "ttyS12", "tty0", "ttyUSB", "ttyUSBx", "console"})
        std::ofstream(root / "dev" / n).put('x');
    // Type 0 stands for a UART that is not there, so ttyS1 must be missing from the result
    // although its device file exists.
    for (auto [name, type] : {std::pair{"ttyS0", "4"}, {"ttyS1", "0"}, {"ttyS12", "4"}}) {
        fs::create_directories(root / "sys" / name);
        std::ofstream(root / "sys" / name / "type") << type << "\n";
    }
    const auto d = (root / "dev").string() + "/";
    // Natural order compares the numbers: ttyUSB2 comes before ttyUSB10, which plain text order
    // would reverse.
    EXPECT_EQ(ListSerialPorts((root / "dev").string(), (root / "sys").string()),
              (std::vector<std::string>{d + "ttyACM0", d + "ttyUSB2", d + "ttyUSB10", d + "ttyS0", d + "ttyS12"}));
    fs::remove_all(root);
    // With both directories gone, the result is an empty list rather than an exception.
    EXPECT_TRUE(ListSerialPorts((root / "dev").string(), (root / "sys").string()).empty());
}
