// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test of korvel-cli as a user runs it: the program KORVEL_CLI names, started
// without a shell in a scratch directory of the test's own, removed afterwards.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Process.h"

namespace korvel::test {

class CliFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const char* cli = std::getenv("KORVEL_CLI");
        ASSERT_NE(cli, nullptr) << "KORVEL_CLI names the korvel-cli executable";
        m_cli = cli;
        std::string tmpl = (std::filesystem::temp_directory_path() / "korvel-cli-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    // korvel-cli with the arguments as they are.
    ProcessResult RunCli(std::vector<std::string> args) const {
        args.insert(args.begin(), m_cli);
        return RunProcess(args, m_dir.string());
    }

    std::string m_cli;
    std::filesystem::path m_dir;
};

}  // namespace korvel::test
