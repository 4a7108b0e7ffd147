/*
 * Checks the two local notices, the daily reminder and the lives-full notice, from the request
 * down to the record the service holds. MMNotify sends or updates a notice through
 * NotificationManager, and MMDataManager remembers its id so that a later request can find it
 * again. The fixture installs an in-memory service and a fake clock, so fire times can be compared
 * exactly. Because the service and the managers are reached through static state, the fixture puts
 * them back after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/core/SettingsStore.h"
#include "engine/services/LocalNotifications.h"
#include "game/data/MMDataManager.h"
#include "game/gameplay/MMConfig.h"
#include "game/gameplay/MMGamePlayManager.h"
#include "game/services/MMGameTime.h"
#include "game/services/MMNotify.h"
#include "game/services/NotificationManager.h"
#include "tests/engine/TempDir.h"

namespace ZOLT::MARBLE {
namespace {

constexpr std::int64_t kSecond = engine::LocalClock::kTicksPerSecond;
// One day is 864'000'000'000 ticks, far past 32 bits, so the tick arithmetic has to stay in 64
// bits.
constexpr std::int64_t kDay = 86'400 * kSecond;
const std::int64_t kNow = engine::TicksFromDate(2024, 5, 1, 12, 0, 0);
using NM = NotificationManager;

/// The service in memory behind a counter of the "cancel all displayed" calls.
class CountingNotifications final : public engine::Notifications {
 public:
  explicit CountingNotifications(engine::Engine& engine) : local(engine, "", nullptr) {}
  // Only counted and not passed on, so the notices held by local stay there for the tests to
  // inspect.
  void CancelAllDisplayedNotifications() override { ++cancels; }
  std::optional<engine::NotificationChannel> GetNotificationChannel(
      std::string_view id) const override {
    return local.GetNotificationChannel(id);
  }
  void RegisterNotificationChannel(const engine::NotificationChannel& c) override {
    local.RegisterNotificationChannel(c);
  }
  int CheckScheduledNotificationStatus(int id) const override {
    return local.CheckScheduledNotificationStatus(id);
  }
  void UpdateScheduledNotification(int id, const engine::NotificationRecord& r,
                                   std::string_view channel) override {
    local.UpdateScheduledNotification(id, r, channel);
  }
  int SendNotification(const engine::NotificationRecord& r, std::string_view channel) override {
    return local.SendNotification(r, channel);
  }

  engine::LocalNotifications local;
  int cancels = 0;
};

class MMNotifyTest : public ::testing::Test {
 protected:
  // The clock and the service already exist when this body runs, since their default initialisers
  // come first; the service is built with the engine, so it has to be declared after it.
  MMNotifyTest() : engine(engine::Engine::Options{1, "", dir.path().string()}) {
    engine.SetLocalClock(clock);
    MMDataManager::ResetInstanceForTests();
    MMGamePlayManager::ResetInstanceForTests();
    NM::SetService(service);
  }
  ~MMNotifyTest() override {
    // NotificationManager keeps its service in static state, so it is withdrawn here, before the
    // engine it was built with goes away.
    NM::SetService(nullptr);
    MMDataManager::ResetInstanceForTests();
    MMGamePlayManager::ResetInstanceForTests();
  }
  // Expects exactly one notice on the channel, which is how the tests notice a duplicate sent
  // where an update was due. The result refers into the service's own list, so fetch it again
  // after each new request.
  const engine::LocalNotifications::Scheduled& Only(const char* channel) {
    const auto& all = service->local.notices();
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [&](const auto& n) { return n.channelId == channel; }),
              1);
    return *std::find_if(all.begin(), all.end(),
                         [&](const auto& n) { return n.channelId == channel; });
  }

  engine::test::TempDir dir{"notify-test"};
  engine::Engine engine;
  std::shared_ptr<engine::FakeLocalClock> clock = std::make_shared<engine::FakeLocalClock>(kNow);
  std::shared_ptr<CountingNotifications> service = std::make_shared<CountingNotifications>(engine);
};

TEST_F(MMNotifyTest, TheDailyReminderIsSentOnceThenMovedToADayAfterEachStart) {
  MMDataManager& data = MMDataManager::Instance();
  // -1 means no id has been stored yet, so the first request has to send a notice instead of
  // updating one.
  ASSERT_EQ(data.IdentifierDaily(), -1);
  MMNotify::ConfirmNotification();
  const auto channel = service->local.GetNotificationChannel(NM::CHANNEL_NOTIFY_DAILY);
  ASSERT_TRUE(channel);
  EXPECT_EQ(channel->name, "Daily Channel");
  EXPECT_EQ(channel->description, "Reminder notification to play game!!!");
  EXPECT_EQ(channel->importance, 3);
  const auto& first = Only(NM::CHANNEL_NOTIFY_DAILY);
  EXPECT_EQ(data.IdentifierDaily(), first.id);
  // Fire times are absolute ticks, while the repeat interval is a length of time: first due a day
  // from now, then daily.
  EXPECT_EQ(first.record.fireTime, kNow + kDay);
  EXPECT_EQ(first.record.repeatInterval, kDay);
  EXPECT_EQ(first.record.title, "We miss you!");
  EXPECT_EQ(first.record.smallIcon, "icon_1");
  EXPECT_EQ(first.record.largeIcon, "icon_0");
  EXPECT_EQ(first.record.color, (engine::Color{0, 0, 1, 1}));

  // Later starts update the same notice; over a few of them every text can come up.
  std::set<std::string> texts;
  // Each start happens one day later and pushes the reminder to a day after itself: start 3 runs
  // at day 3 and moves the notice to day 4. A player who comes back daily therefore keeps
  // postponing it.
  for (int start = 1; start <= 40; ++start) {
    clock->Set(kNow + start * kDay);
    MMNotify::ConfirmNotification();
    const auto& daily = Only(NM::CHANNEL_NOTIFY_DAILY);
    EXPECT_EQ(daily.id, data.IdentifierDaily());
    EXPECT_EQ(daily.record.fireTime, kNow + (start + 1) * kDay);
    texts.insert(daily.record.text);
  }
  const auto& all = MMConfig::NOTIFY::NOTIFY_TXT;
  // Comparing whole sets shows two things: every text in the table came up, and no text from
  // elsewhere did.
  EXPECT_EQ(texts, (std::set<std::string>(all.begin(), all.end())));
  // One request before the loop and 40 inside it make 41.
  EXPECT_EQ(service->cancels, 41) << "each request clears the shown notices";
}

TEST_F(MMNotifyTest, QuittingWithTwoLivesSchedulesTheLivesFullNotice) {
  engine.settings().SetInt("LIVE", 2);
  engine.settings().SetString("LIVE_RECUIT", std::to_string(kNow - 300 * kSecond));
  MMDataManager::Instance().NotifyAllLife(true);
  // The hooks must exist before Quit is sent, since they are what turns the event into a notice.
  MMGameTime::Ensure();
  engine.SendAppEvent(engine::Engine::AppEvent::Quit);

  const auto& notice = Only(NM::CHANNEL_NOTIFY_FULL_LIFE);
  // No game is running, so both lives are kept; 3 are missing and 300 s have passed, which leaves
  // 2400 s.
  EXPECT_EQ(notice.record.fireTime, kNow + (3 * 900 - 300) * kSecond);
  // Zero means the notice does not repeat, unlike the daily one.
  EXPECT_EQ(notice.record.repeatInterval, 0);
  EXPECT_EQ(notice.record.text, "Life is full, let's solve some levels!");
  EXPECT_EQ(MMDataManager::Instance().IdentifierFullLife(), notice.id);
  EXPECT_EQ(service->local.GetNotificationChannel(NM::CHANNEL_NOTIFY_FULL_LIFE)->name,
            "Full Life Channel");
}

TEST_F(MMNotifyTest, UpdatesWhileTheServiceKnowsTheIdAndSendsAnewOtherwise) {
  struct Case {
    const char* what;
    std::int64_t tick;
    int storedId;  // 0: the id of a notice sent just before
    bool channelOff;
    bool sameId;
    std::int64_t firesAfter;
  };
  // An update keeps the id, while a new notice gets another one. Delays of zero or less are raised
  // to one second, so -50 s fires at kNow + 1 s and not in the past.
  const Case cases[] = {
      {"pending notice: updated", 600 * kSecond, 0, false, true, 600 * kSecond},
      {"an id the service does not know", 600 * kSecond, 99, false, false, 600 * kSecond},
      {"the player switched the channel off", 600 * kSecond, 0, true, false, 600 * kSecond},
      {"a delay of zero: one second", 0, 0, false, true, kSecond},
      {"a delay in the past: one second", -50 * kSecond, 0, false, true, kSecond},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MMDataManager& data = MMDataManager::Instance();
    // Every case starts from a fresh request, so a known notice and its id are there whatever the
    // case before left behind.
    MMNotify::ConfirmNotifycationAllLife(kSecond * 900);
    const int before = data.IdentifierFullLife();
    if (c.storedId != 0) data.IdentifierFullLife(c.storedId);
    if (c.channelOff) service->local.SetChannelEnabled(NM::CHANNEL_NOTIFY_FULL_LIFE, false);

    MMNotify::ConfirmNotifycationAllLife(c.tick);
    // Compared with the id from the first request, not with the stored 99, so the unknown-id case
    // shows that a new notice really was sent.
    EXPECT_EQ(data.IdentifierFullLife() == before, c.sameId);
    const int id = data.IdentifierFullLife();
    const auto& notices = service->local.notices();
    // The cases share one service and replaced notices may remain in its list, so the notice is
    // looked up by id and not by channel.
    const auto it =
        std::find_if(notices.begin(), notices.end(), [&](const auto& n) { return n.id == id; });
    ASSERT_NE(it, notices.end());
    EXPECT_EQ(it->record.fireTime, kNow + c.firesAfter);
    // The request leaves the channel enabled, even in the case that switched it off just before.
    EXPECT_TRUE(service->local.GetNotificationChannel(NM::CHANNEL_NOTIFY_FULL_LIFE)->enabled);
  }
}

// With no service, both requests must return quietly and leave the ids at -1, so a later start
// does not take a notice that was never sent for an existing one.
TEST_F(MMNotifyTest, WithoutAServiceNothingIsStored) {
  NM::SetService(nullptr);
  MMNotify::ConfirmNotification();
  MMNotify::ConfirmNotifycationAllLife(kSecond);
  EXPECT_EQ(MMDataManager::Instance().IdentifierDaily(), -1);
  EXPECT_EQ(MMDataManager::Instance().IdentifierFullLife(), -1);
}

}  // namespace
}  // namespace ZOLT::MARBLE
