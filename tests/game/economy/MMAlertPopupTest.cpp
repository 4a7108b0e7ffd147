/*
 * Checks the alert's texts, its visibility and which video results make it appear. The popup is
 * built by hand, and results reach it through the ads facade when the scripted network finishes a
 * video. Only an unwatched video from a listed placement may open it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/economy/MMAlertPopup.h"
#include "tests/game/economy/EconomyFixture.h"
#include "tests/game/economy/ScriptedAdNetwork.h"

namespace ZOLT::MARBLE::test {
namespace {

class MMAlertPopupTest : public EconomyFixture {
 protected:
  MMAlertPopupTest() {
    MMAdsManager::SetNetwork(network_);
    // The holder stays inactive while the fields are filled in, so the component wakes with its
    // popup, label and placements already set.
    engine::GameObject& holder = Inactive("AlertPopup");
    alert_ = &holder.AddComponent<MMAlertPopup>();
    alert_->_popup = &engine_.CreateObject("Alert", &holder.transform());
    alert_->_message = &Label("Message", alert_->_popup);
    alert_->_videoPlacements = {"spin"};
    holder.SetActive(true);
  }

  bool Shown() const { return alert_->_popup->activeSelf(); }

  std::shared_ptr<ScriptedAdNetwork> network_ = std::make_shared<ScriptedAdNetwork>();
  MMAlertPopup* alert_ = nullptr;
};

TEST_F(MMAlertPopupTest, HiddenWhenMadeAndShowsEachMessage) {
  EXPECT_FALSE(Shown());
  const std::pair<MMAlertPopup::Message, const char*> cases[] = {
      {MMAlertPopup::Message::NOT_COMPLETE, "VIDEO_NOT_COMPLETE"},
      {MMAlertPopup::Message::NO_ADS, "NO ADS AVAILABLE"},
      {MMAlertPopup::Message::PLUS_HEART, "YOU HAVE RECEIVED 1 HEART"},
  };
  // Changing the message is tested apart from showing it; visibility is switched by Show below.
  for (const auto& [message, text] : cases) {
    alert_->UpdateMessage(message);
    EXPECT_EQ(alert_->_message->text(), text);
  }
  alert_->Show(true);
  EXPECT_TRUE(Shown());
  alert_->Show(false);
  EXPECT_FALSE(Shown());
}

TEST_F(MMAlertPopupTest, SpeaksOnlyForUnwatchedVideosOfItsPlacements) {
  MMAdsManager::ShowRewardVideo("spin");
  network_->FinishVideo(true);
  EXPECT_FALSE(Shown());
  // Unwatched, but "refill" is not among the placements set in the fixture, so the alert stays
  // hidden.
  MMAdsManager::ShowRewardVideo("refill");  // its panel has its own message
  network_->FinishVideo(false);
  EXPECT_FALSE(Shown());
  MMAdsManager::ShowRewardVideo("spin");
  network_->FinishVideo(false);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(alert_->_message->text(), "VIDEO_NOT_COMPLETE");
}

}  // namespace
}  // namespace ZOLT::MARBLE::test
