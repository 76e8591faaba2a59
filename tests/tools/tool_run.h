/*
 * Starts the tool through a shell and collects its text and exit status, and gives each ToolTest a
 * fresh directory that is deleted afterwards. RunTool doesn't use that directory by itself: a test
 * passes paths in it as arguments.
 */
#pragma once

// Runs the built qel-tool as a player would, with the source tree's settings, in a scratch directory
// of its own per test.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace qel::testing {

struct ToolOutput {
    int status = -1;
    std::string text;  // standard output and error, interleaved
};

// The shell splits the arguments, so they are written as on a command line.
inline ToolOutput RunTool(const std::string& arguments) {
    const std::string command = std::string(QEL_BINARY_DIR) + "/bin/qel-tool --config " + QEL_SOURCE_DIR +
                                "/config/qel.json " + arguments + " 2>&1";
    ToolOutput output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("popen failed");
    std::array<char, 4096> buffer{};
    while (const size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.text.append(buffer.data(), read);
    const int status = ::pclose(pipe);
    // A tool ended by a signal has no exit code and gives -1, which can't be mistaken for a real
    // one.
    output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

class ToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(QEL_BINARY_DIR) / "bin/qel-tool"))
            GTEST_SKIP() << "qel-tool is not built";
        std::string pattern = (std::filesystem::temp_directory_path() / "qel-tool-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        directory = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // A skipped SetUp returns before directory is set, and TearDown runs all the same.
        if (!directory.empty()) std::filesystem::remove_all(directory, ignored);
    }
    std::filesystem::path directory;
};

}  // namespace qel::testing
