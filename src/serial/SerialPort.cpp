// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/SerialPort.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "core/protocol/PortErrorTexts.h"

namespace korvel::serial {

namespace {

using protocol::PortErrorOf;
using protocol::PortErrorText;
using Clock = std::chrono::steady_clock;

int MsUntil(Clock::time_point t) {
    // Rounds down to whole milliseconds, so 0.9 ms left counts as 0. A past time also gives 0,
    // because poll takes a negative time-out as waiting without end.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
    return ms < 0 ? 0 : static_cast<int>(ms);
}

}  // namespace

std::string OpenErrorText(const std::string& device, int err) {
    switch (err) {
        case ENOENT:
        case ENXIO:
        case ENODEV: return PortErrorOf(PortErrorText::NoSuchDevice, device);
        case EACCES:
        case EPERM: return PortErrorOf(PortErrorText::AccessDenied, device);
        case EBUSY:
        case EWOULDBLOCK: return PortErrorOf(PortErrorText::InUse, device);
        default: return device + ": " + std::strerror(err);
    }
}

// The eventfd lets another thread end a wait in read(). If it cannot be made, m_wakeFd is negative
// and read() polls the port alone.
SerialPort::SerialPort() { m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

SerialPort::~SerialPort() {
    close();
    if (m_wakeFd >= 0) ::close(m_wakeFd);
}

// Records the text, closes the port and returns false, so that callers can write "return
// fail(...)". The error number comes in as an argument, out of reach of whatever close() does to
// errno.
bool SerialPort::fail(const std::string& what, int err) {
    m_lastError = what.empty() ? std::strerror(err) : what + ": " + std::strerror(err);
    close();
    return false;
}

bool SerialPort::open(const std::string& device) {
    close();
    m_lastError.clear();
    if (device.empty()) {
        m_lastError = PortErrorOf(PortErrorText::NoPortSelected);
        return false;
    }
    // O_NOCTTY keeps the port from becoming the controlling terminal. O_NONBLOCK keeps open from
    // waiting for a carrier and stays on, since read() and write() do their waiting in poll.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_lastError = OpenErrorText(device, errno);
        return false;
    }
    if (!::isatty(fd)) {
        ::close(fd);
        m_lastError = PortErrorOf(PortErrorText::NotSerialDevice, device);
        return false;
    }
    // The lock first: only its holder may set the exclusive flag, which a failed
    // attempt must never leave behind on a device someone else holds.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before the close below, which may overwrite errno.
        const int err = errno;
        ::close(fd);
        m_lastError = OpenErrorText(device, err == EWOULDBLOCK ? EBUSY : err);
        return false;
    }
    // From here on the descriptor belongs to the object, so the failure paths below release it
    // through fail() and close().
    m_fd = fd;
    if (::ioctl(fd, TIOCEXCL) != 0) return fail(device, errno);
    // Set only once the flag is really on, so close() clears it only when this object set it.
    m_exclusive = true;
    if (!configure()) return false;
    // 100 gives a 100 ms base for a read, a 10 ms gap between bytes and a 1000 ms write stall.
    if (!setTimeouts(100)) return fail(device, EINVAL);
    ::tcflush(fd, TCIFLUSH);
    return true;
}

// Takes over an open descriptor without locking it or changing its line settings. When this
// returns false the caller still owns fd; after success close() closes it.
bool SerialPort::attach(int fd) {
    close();
    if (fd < 0) return false;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return false;
    m_fd = fd;
    return setTimeouts(100);
}

bool SerialPort::configure() {
    const int fd = m_fd.load();
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) return fail("reading the line settings", errno);
    // Raw 8N1: no parity checking or marking, no break or CR/NL processing, no
    // software or hardware flow control, no echo or line editing.
    tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON |
                                          IXOFF | IXANY | INPCK | IGNPAR);
    tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    // CREAD turns the receiver on; CLOCAL ignores the modem status lines, so a missing carrier
    // does not matter.
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    // With VMIN and VTIME both 0 the driver adds no waiting of its own, and the time-outs are
    // those of read().
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, B115200) != 0 || ::cfsetospeed(&tio, B115200) != 0)
        return fail("setting 115200 baud", errno);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) return fail("writing the line settings", errno);
    // DTR and RTS up; a pseudo-terminal has no modem lines, which is no failure.
    int lines = TIOCM_DTR | TIOCM_RTS;
    if (::ioctl(fd, TIOCMBIS, &lines) != 0 && errno != ENOTTY && errno != EINVAL)
        return fail("raising DTR and RTS", errno);
    return true;
}

bool SerialPort::setTimeouts(int baseMs) {
    if (baseMs <= 0) return false;
    m_readConstantMs = baseMs;
    // The lower bound matters for small bases: 5 / 10 is 0 in integers, and a gap of 0 would end a
    // read after its first piece.
    m_readIntervalMs = std::max(1, baseMs / 10);
    m_writeStallMs = baseMs * 10;
    return true;
}

// The eventfd counter holds the wake until a read() takes it, so one sent before the reader
// reaches poll is not lost. Several wakes before that merge into one.
void SerialPort::WakeReader() {
    const std::uint64_t one = 1;
    if (m_wakeFd >= 0) [[maybe_unused]] auto r = ::write(m_wakeFd, &one, sizeof one);
}

// Returns count or 0, never a partial number; 0 may therefore come after some bytes have already
// gone out.
std::size_t SerialPort::write(const std::uint8_t* data, std::size_t count) {
    const int fd = m_fd.load();
    if (fd < 0) return 0;
    std::size_t written = 0;
    auto lastProgress = Clock::now();
    while (written < count) {
        const ssize_t n = ::write(fd, data + written, count - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            // The stall limit restarts with each accepted piece, so a long block may take longer
            // in total than m_writeStallMs.
            lastProgress = Clock::now();
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return 0;
        // A real line drains at the baud rate; only a peer that stopped reading a
        // pseudo-terminal leaves the queue full this long.
        const int left = MsUntil(lastProgress + std::chrono::milliseconds(m_writeStallMs.load()));
        if (left == 0) return 0;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, left) < 0 && errno != EINTR) return 0;
    }
    return count;
}

bool SerialPort::readByte(std::uint8_t& b) { return read(&b, 1) == 1; }

std::size_t SerialPort::read(std::uint8_t* buffer, std::size_t count) {
    const int fd = m_fd.load();
    if (fd < 0 || count == 0) return 0;
    // The whole read gets the base plus 1 ms per byte asked for: 64 bytes at a base of 100 give
    // 164 ms.
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_readConstantMs.load() + static_cast<int>(count));
    std::size_t got = 0;
    while (got < count) {
        int wait = MsUntil(deadline);
        // Once something has arrived, a short silence ends the read, so a short answer returns
        // without using up the full deadline.
        if (got > 0) wait = std::min(wait, m_readIntervalMs.load());
        pollfd p[2] = {{fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        const int r = ::poll(p, m_wakeFd >= 0 ? 2 : 1, wait);
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (r == 0) break;
        // Checked before the port, so a wake wins over waiting data. That data stays in the driver
        // for the next call, and bytes already in buffer are still returned.
        if (m_wakeFd >= 0 && (p[1].revents & POLLIN)) {
            std::uint64_t v = 0;
            // Reading resets the counter to 0; otherwise the next read() would end at once.
            [[maybe_unused]] auto rr = ::read(m_wakeFd, &v, sizeof v);
            break;
        }
        const ssize_t n = ::read(fd, buffer + got, count - got);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        } else {
            // Hang-up or error: nothing more comes; wait out the time-out like a silent line.
            if (got == 0) ::poll(nullptr, 0, MsUntil(deadline));
            break;
        }
    }
    return got;
}

bool SerialPort::close() {
    // The exchange hands the descriptor to one caller only; a second close finds -1 and returns
    // false, so it is never closed twice.
    const int fd = m_fd.exchange(-1);
    if (fd < 0) return false;
    // Must come before the close, while the descriptor still reaches the device.
    if (m_exclusive) ::ioctl(fd, TIOCNXCL);
    m_exclusive = false;
    return ::close(fd) == 0;
}

}  // namespace korvel::serial
