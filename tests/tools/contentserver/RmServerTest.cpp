// The rmserver program as a script meets it: started as a process, its address read from its
// first line, stopped with SIGTERM.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/TempDir.h"
#include "tests/tools/ToolRun.h"

namespace {

namespace fs = std::filesystem;
using tool_test::ReadText;

// Starts the server as a child process, talks to it over HTTP and stops it with a signal. Spawn
// forks, connects the child's standard output to a pipe and returns the process id with a stream
// to read from; WaitExit collects the exit status. Runs that should fail at once go through
// RunTool instead, since they end by themselves.
struct Child {
  pid_t pid = -1;
  FILE* out = nullptr;
};

/// Starts rmserver with `args`, its standard output on a pipe.
Child Spawn(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    // execv wants a null-terminated array of mutable pointers. They point into `args`, which stays
    // alive until the process image is replaced.
    std::vector<char*> argv = {const_cast<char*>(RMSERVER_PATH)};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(RMSERVER_PATH, argv.data());
    // _exit skips the stdio buffers copied from the parent, which exit would flush a second time.
    _exit(127);
  }
  // While the parent held the write end, fgets would never see the end of the stream if the child
  // died early.
  close(fds[1]);
  return {pid, fdopen(fds[0], "r")};
}

int WaitExit(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by a signal gives -1, so an expected 0 proves that the server handled SIGTERM and
  // returned normally.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RmServerTest, ServesUntilTerminated) {
  engine::test::TempDir dir;
  std::ofstream(dir.path() / "config.json") << R"({"link_resources": "here"})";
  const fs::path log = dir.path() / "requests.log";
  Child child = Spawn({"--root", dir.path().string(), "--log", log.string()});
  ASSERT_GT(child.pid, 0);
  ASSERT_NE(child.out, nullptr);

  char line[512] = {};
  // Blocks until the server has printed its address, so no delay or retry is needed before the
  // request.
  ASSERT_NE(std::fgets(line, sizeof line, child.out), nullptr);
  const std::string first = line;
  const std::string prefix = "rmserver: serving " + dir.path().string() + " at http://127.0.0.1:";
  ASSERT_TRUE(first.starts_with(prefix)) << first;
  const int port = std::stoi(first.substr(prefix.size()));

  httplib::Client client("127.0.0.1", port);
  const auto config = client.Get("/config");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->status, 200);
  // The file has a space after the colon and the reply has none: the server sends the parsed JSON
  // written out again.
  EXPECT_EQ(config->body, R"({"link_resources":"here"})");

  kill(child.pid, SIGTERM);
  EXPECT_EQ(WaitExit(child.pid), 0);
  std::fclose(child.out);
  // Read only after the process has ended, when the log is complete. The last number is the length
  // of the body, 25 bytes.
  EXPECT_EQ(ReadText(log), "GET config 200 25\n");
}

TEST(RmServerTest, BadUsageIsOneLineAndStatusTwo) {
  engine::test::TempDir dir;
  std::ofstream(dir.path() / "faults.json") << R"([{"kind": "explode"}])";
  const std::string root = dir.path().string();
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--root"},
      {"--root", (dir.path() / "missing").string()},
      {"--root", root, "--port", "http"},
      {"--root", root, "--faults", (dir.path() / "faults.json").string()},
      {"--root", root, "--colour", "red"},
  };
  for (const auto& args : cases) {
    const auto run = tool_test::RunTool(RMSERVER_PATH, args, dir.path());
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

}  // namespace
