#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/FileBytes.h"
#include "tests/engine/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Names another program could plant beside the file, or that an older writer left behind.
TEST(FileBytesTest, AtomicWriteNeverWritesThroughWhatItFindsBesideTheFile) {
  test::TempDir dir;
  const fs::path file = dir.path() / "bundle.up";
  const fs::path victim = dir.path() / "victim";
  std::ofstream(victim) << "precious";
  fs::create_symlink(victim, dir.path() / "bundle.up.part");
  std::ofstream(dir.path() / "bundle.up.part-leftover") << "old";

  std::string error;
  ASSERT_TRUE(WriteFileAtomically(file, Bytes("new bytes"), error)) << error;
  EXPECT_EQ(Read(file), "new bytes");
  EXPECT_EQ(Read(victim), "precious") << "the link's target was written through";
  EXPECT_TRUE(fs::is_symlink(dir.path() / "bundle.up.part"));
  EXPECT_FALSE(fs::is_symlink(file));

  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 4u) << "no temporary file is left behind";
}

TEST(FileBytesTest, WritersOfOneFileAtOnceEachLeaveAWholeFile) {
  test::TempDir dir;
  const fs::path file = dir.path() / "shared.bin";
  std::vector<std::thread> writers;
  std::vector<int> ok(8, 0);
  for (int w = 0; w < 8; ++w) {
    writers.emplace_back([&, w] {
      const std::string text(64 * 1024, static_cast<char>('a' + w));
      std::string error;
      for (int i = 0; i < 20; ++i) ok[w] += WriteFileAtomically(file, Bytes(text), error) ? 1 : 0;
    });
  }
  for (std::thread& t : writers) t.join();
  for (int w = 0; w < 8; ++w) EXPECT_EQ(ok[w], 20) << "writer " << w;
  const std::string last = Read(file);
  ASSERT_EQ(last.size(), 64u * 1024u);
  EXPECT_EQ(last, std::string(last.size(), last[0])) << "two writers' bytes were mixed";
}

TEST(FileBytesTest, AtomicWriteIntoAFolderThatCannotBeMadeFailsAndSaysWhy) {
  test::TempDir dir;
  std::ofstream(dir.path() / "blocker") << "a file where the folder should be";
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(dir.path() / "blocker" / "x.bin", Bytes("x"), error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_NE(error.find("x.bin"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
