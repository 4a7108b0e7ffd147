/*
 * Checks comparing, copying and replacing whole files on real files in a temporary folder that
 * each test makes for itself. Each test lays out its files with plain streams, calls the function
 * under test, then reads the folder back to see both the contents and what else lies there.
 * Failures are expected as a false return plus a reason in the error string, with earlier contents
 * intact.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/core/FileBytes.h"
#include "tests/engine/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// A file that cannot be opened reads as an empty string, so comparisons with non-empty text also
// catch a missing file.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FileBytesTest, SameFileBytesComparesWholeContents) {
  test::TempDir dir;
  const auto write = [&](const std::string& name, const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the bytes are on file before the
    // path is returned.
    std::ofstream(dir.path() / name, std::ios::binary) << text;
    return dir.path() / name;
  };
  // Longer than one piece of the side-by-side read, so a difference in a later piece counts.
  const std::string big(600 * 1024, 'x');
  // Same size as the first file, so comparing sizes alone cannot tell them apart.
  std::string lastDiffers = big;
  lastDiffers.back() = 'y';
  const fs::path a = write("a", big);
  struct Case {
    fs::path other;
    bool same;
  };
  const Case cases[] = {
      {write("b", big), true}, {write("c", lastDiffers), false}, {write("d", big + "x"), false},
      {write("e", ""), false}, {dir.path() / "missing", false},  {dir.path(), false},  // a folder
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameFileBytes(a, c.other), c.same) << c.other;
    // Swapped order matters for unequal lengths: stopping at the end of the shorter file would
    // call a prefix equal.
    EXPECT_EQ(SameFileBytes(c.other, a), c.same) << c.other;
  }
  EXPECT_TRUE(SameFileBytes(write("f", ""), write("g", "")));
}

TEST(FileBytesTest, CopyFileAtomicallyCopiesWholeOrLeavesTheTargetAsItWas) {
  test::TempDir dir;
  const fs::path source = dir.path() / "packaged.up";
  const fs::path target = dir.path() / "saved" / "copy.up";
  std::string big(600 * 1024, '\0');
  // Since 31 is odd, the pattern runs through all 256 byte values, including zero and line ends,
  // before repeating.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31);
  std::ofstream(source, std::ios::binary) << big;

  std::string error;
  // The "saved" folder does not exist yet, so the copy has to create it.
  ASSERT_TRUE(CopyFileAtomically(source, target, error)) << error;
  EXPECT_EQ(Read(target), big);

  // A source that cannot be read, and a folder as the target: what was there stays, no
  // temporary file is left, and the reason names the file.
  for (const auto& [from, to, named] :
       {std::tuple{dir.path() / "missing.up", target, dir.path() / "missing.up"},
        std::tuple{source, dir.path() / "saved", dir.path() / "saved"}}) {
    // Otherwise a message from the previous case could satisfy the search below.
    error.clear();
    EXPECT_FALSE(CopyFileAtomically(from, to, error));
    EXPECT_NE(error.find(named.string()), std::string::npos) << error;
  }
  EXPECT_EQ(Read(target), big);
  for (const auto& entry : fs::directory_iterator(dir.path() / "saved")) {
    EXPECT_EQ(entry.path(), target) << "left behind";
  }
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
  // Reading through a link would give the right bytes too, so the content check alone would not
  // notice one.
  EXPECT_FALSE(fs::is_symlink(file));

  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  // The four are the victim, the link, the leftover and the new file.
  EXPECT_EQ(entries, 4u) << "no temporary file is left behind";
}

TEST(FileBytesTest, WritersOfOneFileAtOnceEachLeaveAWholeFile) {
  test::TempDir dir;
  const fs::path file = dir.path() / "shared.bin";
  std::vector<std::thread> writers;
  // Each thread writes its own int without a lock; the packed bits of a vector<bool> would race.
  std::vector<int> ok(8, 0);
  for (int w = 0; w < 8; ++w) {
    // The writer number is copied because the loop changes it while threads run; the rest is
    // shared by reference and outlives them through the joins.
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
  // Any writer may finish last, so the file is compared with its own first letter repeated. An
  // empty file would pass this, hence the size check first.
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
