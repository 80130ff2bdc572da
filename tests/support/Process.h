// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs programs from tests and benchmarks as a user does: without a shell, the
// arguments as they are, with bounded waits.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace korvel::test {

// Where a child's output goes. stdoutFd, when set, wins over stdoutPath; a path
// is created or truncated.
struct ProcessOutputs {
    int stdoutFd = -1;
    std::string stdoutPath = "/dev/null";
    std::string stderrPath = "/dev/null";
};

// Starts argv[0] (a path, or a name looked up in PATH); -1 when it cannot start.
pid_t StartProcess(const std::vector<std::string>& argv, const ProcessOutputs& outputs = {});

// The child's exit code, 128 + the signal that ended it, or -1 when it was still
// running after `limit` (it is killed then) or could not be waited for.
int WaitProcess(pid_t pid, std::chrono::milliseconds limit = std::chrono::minutes(5));

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs argv to its end; stdout and stderr are caught in files of scratchDir,
// which are removed again.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& scratchDir,
                         std::chrono::milliseconds limit = std::chrono::minutes(5));

// Runs argv with its output discarded; returns what WaitProcess does.
int RunQuietly(const std::vector<std::string>& argv);

}  // namespace korvel::test
