// End-to-end runs of the built content tool.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/game/content/ContentTestUtil.h"
#include "tests/tools/ToolRun.h"

namespace {

using namespace content_test;
using namespace tool_test;

// Runs the content tool's small commands as separate processes in a temporary folder and checks
// exit status, output and written files. Expected names and ciphered bytes come from the reference
// functions of the test helpers, so the tool is not measured against its own code. The fixture
// keeps the folder and the game's keys for all tests.
class RmContentTest : public ::testing::Test {
 protected:
  ToolRun Rmcontent(const std::vector<std::string>& args) {
    return RunTool(RMCONTENT_PATH, args, dir_.path());
  }

  std::string File(const std::string& name) const { return (dir_.path() / name).string(); }

  TempDir dir_;
  Keys keys_ = GameKeys();
};

TEST_F(RmContentTest, KeyPrintsTheStoredName) {
  const ToolRun gold = Rmcontent({"key", "GOLD"});
  EXPECT_EQ(gold.exitCode, 0) << gold.err;
  // Two hex digits for each letter and a newline. The letter G gives 73 here and 7f in SAVEGAME,
  // so the result is not a fixed letter table.
  EXPECT_EQ(gold.out, "737b7870\n");
  EXPECT_EQ(Rmcontent({"key", "SAVEGAME"}).out, "6b796e7d7f79757d\n");
}

TEST_F(RmContentTest, NamePrintsTheScrambledNameWithThePackagedKeys) {
  const ToolRun run = Rmcontent({"name", "data"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, ReferenceScramble(keys_.nameKey, "data") + "\n");
}

TEST_F(RmContentTest, EncipherAndDecipherApplyTheFileCipher) {
  const auto plain = RandomBytes(1000, 5);
  WriteBytes(File("plain.bin"), plain);

  const ToolRun enc = Rmcontent({"encipher", File("plain.bin"), File("data.up")});
  ASSERT_EQ(enc.exitCode, 0) << enc.err;
  // The key enters the cipher as UTF-16 little-endian, two bytes for each ASCII character.
  EXPECT_EQ(ReadBytes(File("data.up")), ReferenceCipher(plain, AsciiUtf16Le(keys_.fileKey)));

  const ToolRun dec = Rmcontent({"decipher", File("data.up"), File("back.bin")});
  ASSERT_EQ(dec.exitCode, 0) << dec.err;
  EXPECT_EQ(ReadBytes(File("back.bin")), plain);

  // In place, and with a keys file named on the command line.
  {
    // The block closes the stream, so the keys are on disk before the tool starts.
    std::ofstream keys(File("keys.json"));
    keys << R"({"fileKey": "xyz", "nameKey": "n"})";
  }
  // Input and output are the same path, so the tool must have read the whole file before it starts
  // to write.
  ASSERT_EQ(Rmcontent({"--keys", File("keys.json"), "encipher", File("back.bin"), File("back.bin")})
                .exitCode,
            0);
  EXPECT_EQ(ReadBytes(File("back.bin")), ReferenceCipher(plain, AsciiUtf16Le("xyz")));
  // Here --keys follows the command word; both positions have to work.
  EXPECT_EQ(Rmcontent({"name", "--keys", File("keys.json"), "ab"}).out,
            ReferenceScramble("n", "ab") + "\n");
}

TEST_F(RmContentTest, BadInputExitsWithTwoAndOneErrorLine) {
  {
    std::ofstream bad(File("bad.json"));
    bad << R"({"fileKey": 5})";
  }
  WriteBytes(File("in.bin"), RandomBytes(10, 1));
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"key"},
      {"key", "A", "B"},
      {"encipher", File("in.bin")},
      {"--bogus", "key", "A"},
      {"key", "A", "--keys"},
      {"decipher", File("missing.bin"), File("out.bin")},
      {"decipher", dir_.path().string(), File("out.bin")},
      {"encipher", File("in.bin"), File("no-such-folder/out.bin")},
      {"--keys", File("bad.json"), "name", "data"},
      {"--keys", File("missing.json"), "encipher", File("in.bin"), File("out.bin")},
  };
  for (const auto& args : cases) {
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    const ToolRun run = Rmcontent(args);
    EXPECT_EQ(run.exitCode, 2) << shown;
    EXPECT_TRUE(run.out.empty()) << shown;
    ASSERT_FALSE(run.err.empty()) << shown;
    // The first newline must also be the last character: one line, properly ended.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << shown << ": " << run.err;
  }
  // A refused run leaves no output file and does not create the missing folder.
  EXPECT_FALSE(std::filesystem::exists(File("out.bin")));
  EXPECT_FALSE(std::filesystem::exists(File("no-such-folder")));
}

TEST_F(RmContentTest, HelpListsTheCommands) {
  const ToolRun run = Rmcontent({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  for (const char* command :
       {"key PLAIN_KEY", "name FILE_NAME", "encipher IN OUT", "decipher IN OUT", "--keys FILE"}) {
    EXPECT_NE(run.out.find(command), std::string::npos) << command;
  }
}

}  // namespace
