/*
 * Follows the menu's update button through its states, from hidden or offered to updating, and on
 * to play or error. The tests announce a data version through the services object, launch the real
 * menu and swap in a folder that acts as the cloud. They then press the button and step frames
 * until the state changes, counting the downloads on the way.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"
#include "game/content/MMPathUtils.h"
#include "game/data/MMDataManager.h"
#include "game/menu/MMBtnUpdateLevel.h"
#include "game/services/MMCloud.h"
#include "game/services/MMFireBaseData.h"
#include "tests/game/content/FolderCloudStorage.h"
#include "tests/game/menu/LaunchedMenuFixture.h"
#include "tests/game/services/FireBaseDataTestAccess.h"

namespace ZOLT::MARBLE {

namespace {

class MMBtnUpdateLevelTest : public LaunchedMenuFixture {
 protected:
  // The cloud is a member of this fixture and dies after this body, so the global pointer to it
  // has to be cleared here.
  ~MMBtnUpdateLevelTest() override { MMCloud::UseForTests(nullptr); }

  /// Reaches the menu with a data version "5" announced, then brings the cloud in.
  MMBtnUpdateLevel* MenuWithUpdate() {
    MMFireBaseData& services = *MMFireBaseData::Instance();
    // The announcement comes before the launch, so the button already finds it when the menu
    // opens.
    MMFireBaseDataTestAccess::ConfigurationIn(services, {{app_.version(), "5"}});
    MMFireBaseDataTestAccess::AnnounceData(services);
    if (!ReachMenu()) return nullptr;
    MMCloud::UseForTests(&cloud_);
    return MMBtnUpdateLevel::Instance();
  }
  // Must name the same place that PublishData writes to, as download counts and faults are matched
  // by this path.
  std::string DataCloudPath() const {
    return "Android/Resources/5/" + CORE::MMPathUtils::MakeEncryptName("data", "up");
  }
  // Publishes a copy of the built data bundle, so the download delivers a file the game can really
  // read.
  void PublishData() {
    const auto name = CORE::MMPathUtils::MakeEncryptName("data", "up");
    const auto target = cloudRoot_.path() / "Android" / "Resources" / "5" / name;
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(game_test::GameContent() / "bundles" / name, target);
  }
  static bool Bounces(const MMBtnUpdateLevel& button) {
    return button._anim && button._anim->GetBool("jum");
  }
  static bool Shows(const MMBtnUpdateLevel& button, const std::shared_ptr<engine::Sprite>& label) {
    return label && button._imaTxt && button._imaTxt->sprite() == label;
  }

  content_test::TempDir cloudRoot_;
  content_test::FolderCloudStorage cloud_{engine_, cloudRoot_.path()};
};

TEST_F(MMBtnUpdateLevelTest, HiddenWhenNoUpdateIsAnnounced) {
  ASSERT_TRUE(ReachMenu());
  MMBtnUpdateLevel* button = MMBtnUpdateLevel::Instance();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->gameObject().activeSelf());
  EXPECT_EQ(button->StateButtonUpdate(), StateButton::Unknown);
  button->BtnUpdate();  // "Don't version update!": nothing else
  EXPECT_EQ(button->StateButtonUpdate(), StateButton::Unknown);
}

TEST_F(MMBtnUpdateLevelTest, PressDownloadsTheDataOnceThenRereadsTheLevelsAndOpensTheMenu) {
  PublishData();
  MMBtnUpdateLevel* button = MenuWithUpdate();
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->gameObject().activeInHierarchy());
  EXPECT_EQ(button->StateButtonUpdate(), StateButton::Update);
  EXPECT_TRUE(Shows(*button, button->_imaGotUpdate));
  EXPECT_TRUE(Bounces(*button));

  Press(&button->gameObject());
  EXPECT_EQ(button->StateButtonUpdate(), StateButton::Updating);
  EXPECT_TRUE(Shows(*button, button->_imaUpdating));
  EXPECT_FALSE(Bounces(*button));
  Press(&button->gameObject());  // a second press while updating does nothing
  frames_.StepUntil([&] { return button->StateButtonUpdate() == StateButton::Play; }, 120);
  // A count of 1 shows that the second press started no download of its own.
  EXPECT_EQ(cloud_.CountOf(DataCloudPath()), 1);
  EXPECT_EQ(button->StateButtonUpdate(), StateButton::Play);
  EXPECT_TRUE(Shows(*button, button->_imaUpdateComplete));
  EXPECT_EQ(MMDataManager::Instance().CurrentVersion(), 5);
  EXPECT_FALSE(MMFireBaseData::Instance()->IsUpdateData());
  // The menu opens again, now without the offer.
  frames_.StepUntil([&] { return MMBtnUpdateLevel::Instance() != button; }, 300);
  EXPECT_EQ(engine_.scenes().activeSceneName(), "MenuScene");
  // The menu was loaded anew, so the old button pointer is good for comparing only and the new
  // instance is fetched.
  ASSERT_NE(MMBtnUpdateLevel::Instance(), nullptr);
  EXPECT_FALSE(MMBtnUpdateLevel::Instance()->gameObject().activeSelf());
}

// With the file down, the game tries five times before it gives up. The wait allows 1800 frames,
// 30 seconds at 60 a second, to leave room for those tries.
TEST_F(MMBtnUpdateLevelTest, ADownloadThatKeepsFailingEndsInErrorAndAPressOffersItAgain) {
  PublishData();
  MMBtnUpdateLevel* button = MenuWithUpdate();
  ASSERT_NE(button, nullptr);
  cloud_.AddFault({DataCloudPath(), "down"});
  Press(&button->gameObject());
  frames_.StepUntil([&] { return button->StateButtonUpdate() == StateButton::Error; }, 60 * 30);
  EXPECT_EQ(cloud_.CountOf(DataCloudPath()), 5);
  EXPECT_EQ(button->StateButtonUpdate(), StateButton::Error);
  // The offer survives the failure, which is what lets the player try again.
  EXPECT_TRUE(MMFireBaseData::Instance()->IsUpdateData());
  EXPECT_EQ(engine_.scenes().activeSceneName(), "MenuScene");

  // This press only brings the offer back; starting the download takes another one.
  Press(&button->gameObject());
  EXPECT_EQ(button->StateButtonUpdate(), StateButton::Update);
  EXPECT_TRUE(Bounces(*button));
}

}  // namespace
}  // namespace ZOLT::MARBLE
