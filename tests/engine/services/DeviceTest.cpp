/*
 * Checks the device identifier: its form, its persistence in a file and the fallbacks when that
 * file is bad or cannot be used. The fixture gives each test its own folder path, and a second
 * Device on the same path stands for a later run.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/services/Device.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class DeviceTest : public ::testing::Test {
 protected:
  // The process id and test name keep parallel runs apart. The folder is cleared but not created,
  // so Device has to create it itself.
  DeviceTest() {
    dir_ = fs::temp_directory_path() /
           ("device-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  ~DeviceTest() override { fs::remove_all(dir_); }
  // A missing file reads as an empty string, which cannot match an identifier.
  std::string Stored() const {
    std::ifstream in(dir_ / "device_id");
    std::string s;
    std::getline(in, s);
    return s;
  }

  fs::path dir_;
};

TEST_F(DeviceTest, IdentifierIsAStableVersion4Uuid) {
  const std::string first = Device(dir_.string()).uniqueIdentifier();
  EXPECT_TRUE(Device::IsUuid(first)) << first;
  // In the canonical text form, index 14 holds the version digit and index 19 the variant, which
  // is 8, 9, a or b.
  EXPECT_EQ(first[14], '4');
  EXPECT_NE(std::string("89ab").find(first[19]), std::string::npos) << first;
  // A new object must read the identifier back instead of making another.
  EXPECT_EQ(Device(dir_.string()).uniqueIdentifier(), first);
  EXPECT_EQ(Stored(), first);
  EXPECT_NE(Device::NewUuidV4(), Device::NewUuidV4());
}

TEST_F(DeviceTest, CorruptOrUnreadableFileGivesANewIdentifier) {
  fs::create_directories(dir_);
  // The temporary stream closes at the end of this statement, so the text is on disk before Device
  // reads it.
  std::ofstream(dir_ / "device_id") << "not-an-identifier\n";
  const std::string fresh = Device(dir_.string()).uniqueIdentifier();
  EXPECT_TRUE(Device::IsUuid(fresh));
  EXPECT_EQ(Stored(), fresh) << "the new identifier replaces the bad file";
  EXPECT_EQ(Device(dir_.string()).uniqueIdentifier(), fresh);

  // A folder where the file should be can neither be read nor replaced: the run still gets one.
  fs::remove(dir_ / "device_id");
  fs::create_directories(dir_ / "device_id");
  Device blocked(dir_.string());
  EXPECT_TRUE(Device::IsUuid(blocked.uniqueIdentifier()));
  // With nothing stored, the object itself has to remember the identifier between calls.
  EXPECT_EQ(blocked.uniqueIdentifier(), blocked.uniqueIdentifier());
}

TEST_F(DeviceTest, WithoutADataFolderTheIdentifierLivesInMemory) {
  Device device("");
  const std::string id = device.uniqueIdentifier();
  EXPECT_TRUE(Device::IsUuid(id));
  EXPECT_EQ(device.uniqueIdentifier(), id);
  EXPECT_FALSE(device.model().empty());
  // Searching backwards from position 0 can only match at the start, so this is a prefix check.
  EXPECT_EQ(device.operatingSystem().rfind("Linux", 0), 0u) << device.operatingSystem();
}

TEST(DeviceUuid, RecognisesTheCanonicalFormOnly) {
  EXPECT_TRUE(Device::IsUuid("0f8fad5b-d9cb-469f-a165-70867728950e"));
  EXPECT_TRUE(Device::IsUuid("0F8FAD5B-D9CB-469F-A165-70867728950E"));
  // In order: empty, one digit short, a dash one place late, a digit outside hex, and surrounding
  // braces.
  for (const char* bad :
       {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5bd-9cb-469f-a165-70867728950e",
        "0f8fad5b-d9cb-469f-a165-70867728950g", "{0f8fad5b-d9cb-469f-a165-70867728950e}"}) {
    EXPECT_FALSE(Device::IsUuid(bad)) << bad;
  }
}

}  // namespace
}  // namespace engine
