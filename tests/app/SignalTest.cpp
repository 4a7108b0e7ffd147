// A headless run without a frame budget, ended by a signal as a service manager, a terminal or
// a user would end it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/SettingsStore.h"
#include "game/content/IOManager.h"

extern char** environ;

namespace app {
namespace {

namespace fs = std::filesystem;

// The existence check has to come first: on a folder that is not there yet, is_empty reports an
// error and returns false, which the negation would turn into "has files".
bool HasAnyFile(const fs::path& folder) {
  std::error_code ec;
  return fs::exists(folder, ec) && !fs::is_empty(folder, ec);
}

TEST(AppSignalTest, StopSignalsEndTheRunAsAQuitDoes) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
    // string then holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "rollamarble-signal-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path data = dir / "data";
    const std::string report = (dir / "r.json").string();
    std::vector<std::string> args = {ROLLAMARBLE_PATH, "--headless",    "--data-dir",
                                     data.string(),    "--content-dir", GAME_CONTENT_DIR,
                                     "--report",       report};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not grow or change until the spawn is
    // done. The closing null marks the end of the list.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = (dir / "log.txt").string();
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The order matters: descriptor 1 is opened on the log first and then copied to 2, so both
    // output streams land in the log.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // Once it has written into its data folder it is past start-up and running frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!HasAnyFile(data) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(kill(pid, signal), 0);
    int status = 0;
    pid_t done = 0;
    // With WNOHANG, waitpid gives 0 while the child still runs. The limit extends the first
    // deadline, so start-up and shutdown together get 90 seconds.
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline + std::chrono::seconds(30)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (done == 0) {
      // SIGKILL cannot be handled, so the blocking wait that follows ends and reaps the child
      // before the test fails.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "the run did not end after the signal";
    }
    // A program that left the signal to its default action would be reported as killed, not as
    // exited.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::ifstream in(report);
    // Exceptions are off, so an absent or broken report gives a discarded value, which is not an
    // object.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(doc.is_object()) << "no report";
    EXPECT_GT(doc.value("frames", 0), 0);
    // The quit-time save: a first launch's gold reaches the disk only with a flush.
    engine::SettingsStore saved(data / "settings.db");
    // The key is stored in its scrambled form, and the default of -1 tells an absent entry from a
    // saved amount.
    EXPECT_EQ(saved.GetInt(ZOLT::CORE::IOManager::ScrambleKey("GOLD"), -1), 1000);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
}

}  // namespace
}  // namespace app
