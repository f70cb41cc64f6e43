// A temporary folder for one test of vavizi-cli, with the helpers the fault and odd-name tests
// share (cli_test_files.h) and a run of the built program with the folder as its working directory.
#pragma once

#include "child_process.h"
#include "cli_test_files.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace vavizi::testing
{

class CliTestFolder : public ::testing::Test
{
protected:
  void SetUp() override
  {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/vavizi-cli-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
  }

  void TearDown() override
  {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }

  [[nodiscard]] std::filesystem::path At(const std::string& name) const { return m_folder / name; }

  std::filesystem::path Folder(const std::string& name) const
  {
    std::filesystem::create_directories(At(name));
    return At(name);
  }

  // Runs the built program in the folder (unless `options` names another), killed after `timeout`.
  [[nodiscard]] ChildResult Cli(std::vector<std::string> arguments, ChildOptions options = {},
                                std::chrono::seconds timeout = CHILD_TIME_LIMIT) const
  {
    arguments.insert(arguments.begin(), VAVIZI_CLI_PROGRAM);
    if (options.working_directory.empty())
      options.working_directory = m_folder;
    return RunChild(arguments, options, timeout);
  }

  std::filesystem::path m_folder;
};

}  // namespace vavizi::testing
