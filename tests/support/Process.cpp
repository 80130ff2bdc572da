// SPDX-License-Identifier: GPL-3.0-or-later
#include "Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

// Starts a child with its output redirected, polls until it ends or its time is up, and returns
// its exit code and captured text. A failed start travels on as pid -1, which WaitProcess turns
// into exit code -1. The child inherits this environment.
extern char** environ;

namespace korvel::test {

namespace {

std::string TakeFile(const std::string& path) {
    std::string text;
    {
        // The inner scope closes the stream before the file is removed. A file that cannot be
        // opened gives empty text.
        std::ifstream in(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return text;
}

}  // namespace

pid_t StartProcess(const std::vector<std::string>& argv, const ProcessOutputs& outputs) {
    if (argv.empty()) return -1;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The pointers borrow argv's strings, which outlive the spawn call; the array must end in a
    // null pointer.
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outputs.stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outputs.stdoutFd, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputs.stdoutPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, outputs.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int WaitProcess(pid_t pid, std::chrono::milliseconds limit) {
    // waitpid and kill treat 0 and negative pids as groups of processes, so a failed start must
    // stop here.
    if (pid <= 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) return -1;
        // The blocking wait after the kill reaps the child, so no zombie remains.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A child ended by signal 11 gives 139.
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& scratchDir,
                         std::chrono::milliseconds limit) {
    ProcessOutputs outputs;
    // The names are fixed, so runs sharing a scratch directory must not overlap.
    outputs.stdoutPath = (std::filesystem::path(scratchDir) / ".stdout").string();
    outputs.stderrPath = (std::filesystem::path(scratchDir) / ".stderr").string();
    ProcessResult r;
    r.exitCode = WaitProcess(StartProcess(argv, outputs), limit);
    r.out = TakeFile(outputs.stdoutPath);
    r.err = TakeFile(outputs.stderrPath);
    return r;
}

int RunQuietly(const std::vector<std::string>& argv) { return WaitProcess(StartProcess(argv)); }

}  // namespace korvel::test
