/*
 * Tests scheduling, delivery and storage of local notifications with clocks that the test sets by
 * hand. Calendar time decides whether a notice is due, while real time decides how often the
 * service looks. Notices pass from the service to a notifier that only logs them, and the state is
 * kept in a file so that a second scheduler can take over after a restart. The last test uses the
 * notifier alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/LocalClock.h"
#include "engine/services/DesktopNotifier.h"
#include "engine/services/LocalNotifications.h"
#include "tests/engine/TempDir.h"

namespace engine {
namespace {

// Calendar times are counted in ticks, while the real-time clock below counts nanoseconds. The two
// units must not be mixed.
constexpr std::int64_t kSecond = LocalClock::kTicksPerSecond;
constexpr std::int64_t kDay = 86'400 * kSecond;
const std::int64_t kNow = TicksFromDate(2024, 5, 1, 12, 0, 0);

/// A scheduler on a clock the test moves, kept in a temporary folder, showing on a notifier
/// that logs (no bus).
struct Scheduler {
  // The service reads both clocks through lambdas that capture this object, so a test moves time
  // by assigning to the members. A copied or moved Scheduler would leave them pointing at the old
  // one.
  explicit Scheduler(const std::filesystem::path& file)
      : notifier(std::make_shared<DesktopNotifier>("test", "")),
        service([this] { return now; }, [this] { return realNanos; }, file, notifier) {}

  std::int64_t now = kNow;
  GameClock::Nanos realNanos = 0;
  std::shared_ptr<DesktopNotifier> notifier;
  // Declared last, so the clocks and the notifier are ready before the service is constructed and
  // outlive it.
  LocalNotifications service;
};

// Times are in ticks, and a repeat of 0 makes a notice that fires once.
NotificationRecord Notice(std::string text, std::int64_t fireTime, std::int64_t repeat = 0) {
  NotificationRecord r;
  r.title = "We miss you!";
  r.text = std::move(text);
  r.smallIcon = "icon_1";
  r.largeIcon = "icon_0";
  r.color = {0, 0, 1, 1};
  r.fireTime = fireTime;
  r.repeatInterval = repeat;
  return r;
}

const NotificationChannel kDaily{"DAILY", "Daily", "Reminder", 3, true};

class LocalNotificationsTest : public ::testing::Test {
 protected:
  test::TempDir dir{"notifications-test"};
  // Initialised from the folder above, which therefore has to come first. The file does not exist
  // until something is saved.
  std::filesystem::path file = dir.path() / "notifications.json";
};

TEST_F(LocalNotificationsTest, DueNoticesAreShownOnceAndRepeatingOnesMoveOnByWholeIntervals) {
  Scheduler s(file);
  s.service.RegisterNotificationChannel(kDaily);
  const int daily = s.service.SendNotification(Notice("daily", kNow + kDay, kDay), "DAILY");
  const int once = s.service.SendNotification(Notice("once", kNow + 10 * kSecond), "DAILY");

  // One tick early, to pin the exact moment a notice becomes due.
  s.now = kNow + 10 * kSecond - 1;
  s.service.DeliverDue();
  EXPECT_TRUE(s.service.delivered().empty()) << "nothing fires before its time";

  s.now = kNow + 10 * kSecond;
  // A notice is due at exactly its fire time. The second call must not show it again.
  s.service.DeliverDue();
  s.service.DeliverDue();
  ASSERT_EQ(s.service.delivered().size(), 1u);
  EXPECT_EQ(s.service.delivered()[0].text, "once");
  EXPECT_EQ(s.service.CheckScheduledNotificationStatus(once), Notifications::kStatusDelivered);

  // Three and a half days on: the daily one is shown once, then due at the next whole day.
  s.now = kNow + 3 * kDay + kDay / 2;
  // The showings missed on days 1, 2 and 3 collapse into one. At day 3.5 the next whole interval
  // falls on day 4.
  s.service.DeliverDue();
  ASSERT_EQ(s.service.delivered().size(), 2u);
  EXPECT_EQ(s.service.delivered()[1].id, daily);
  EXPECT_EQ(s.service.CheckScheduledNotificationStatus(daily), Notifications::kStatusScheduled);
  EXPECT_EQ(s.service.notices()[0].record.fireTime, kNow + 4 * kDay);

  // The notifier's own log must agree with the service's list.
  const auto shown = s.notifier->Deliveries();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].way, DesktopNotifier::Way::Log);
  const nlohmann::json report = s.service.ReportSection();
  EXPECT_EQ(report["delivery"], "log");
  EXPECT_EQ(report["delivered"][1]["via"], "log");
  // Four days after noon on 1 May.
  EXPECT_EQ(report["scheduled"]["DAILY"][0]["fireTime"], "2024-05-05T12:00:00");
  // The interval is stored in ticks but reported in seconds.
  EXPECT_EQ(report["scheduled"]["DAILY"][0]["repeatSeconds"], 86'400);
}

TEST_F(LocalNotificationsTest, LooksForDueNoticesOnceASecondOfRealTime) {
  Scheduler s(file);
  s.service.RegisterNotificationChannel(kDaily);
  s.service.SendNotification(Notice("soon", kNow + kSecond / 2), "DAILY");
  s.service.BeginFrame();  // the first frame looks at once
  s.now = kNow + kSecond;
  // By the calendar clock the notice is already due, but one nanosecond is missing before the
  // service looks again.
  s.realNanos = GameClock::kSecond - 1;
  s.service.BeginFrame();
  EXPECT_TRUE(s.service.delivered().empty());
  s.realNanos = GameClock::kSecond;
  s.service.BeginFrame();
  EXPECT_EQ(s.service.delivered().size(), 1u);
}

TEST_F(LocalNotificationsTest, UpdateKeepsTheIdAndAnUnknownIdIsLeftAlone) {
  Scheduler s(file);
  s.service.RegisterNotificationChannel(kDaily);
  const int id = s.service.SendNotification(Notice("old", kNow + kSecond), "DAILY");
  s.now = kNow + kSecond;
  s.service.DeliverDue();
  ASSERT_EQ(s.service.CheckScheduledNotificationStatus(id), Notifications::kStatusDelivered);

  // Updating a delivered notice puts it back on the schedule under its old id.
  s.service.UpdateScheduledNotification(id, Notice("new", kNow + kDay), "DAILY");
  ASSERT_EQ(s.service.notices().size(), 1u);
  EXPECT_EQ(s.service.notices()[0].id, id);
  EXPECT_EQ(s.service.notices()[0].record.text, "new");
  EXPECT_EQ(s.service.CheckScheduledNotificationStatus(id), Notifications::kStatusScheduled);

  // An unknown id must not create a new notice.
  s.service.UpdateScheduledNotification(id + 7, Notice("stray", kNow), "DAILY");
  EXPECT_EQ(s.service.notices().size(), 1u);
  EXPECT_EQ(s.service.CheckScheduledNotificationStatus(id + 7), Notifications::kStatusUnknown);
  EXPECT_EQ(s.service.CheckScheduledNotificationStatus(-1), Notifications::kStatusUnknown);
}

TEST_F(LocalNotificationsTest, ANoticeOnASwitchedOffChannelIsSpentUnshown) {
  Scheduler s(file);
  s.service.RegisterNotificationChannel(kDaily);
  const int id = s.service.SendNotification(Notice("quiet", kNow), "DAILY");
  s.service.SetChannelEnabled("DAILY", false);
  EXPECT_FALSE(s.service.GetNotificationChannel("DAILY")->enabled);
  // The notice is due now, but its channel is off. It still counts as delivered, though nothing is
  // shown.
  s.service.DeliverDue();
  EXPECT_TRUE(s.service.delivered().empty());
  EXPECT_EQ(s.service.CheckScheduledNotificationStatus(id), Notifications::kStatusDelivered);
  s.service.RegisterNotificationChannel(kDaily);
  EXPECT_TRUE(s.service.GetNotificationChannel("DAILY")->enabled) << "registering switches on";
}

TEST_F(LocalNotificationsTest, ScheduledNoticesChannelsAndIdsSurviveARestart) {
  int first = 0;
  {
    // The inner scope destroys the first scheduler before the second opens the same file, as a
    // restart would.
    Scheduler s(file);
    s.service.RegisterNotificationChannel(kDaily);
    first = s.service.SendNotification(Notice("daily", kNow + kDay, kDay), "DAILY");
    s.service.SendNotification(Notice("gone", kNow), "DAILY");
    s.service.DeliverDue();
  }
  Scheduler s(file);
  ASSERT_TRUE(s.service.GetNotificationChannel("DAILY"));
  EXPECT_EQ(s.service.GetNotificationChannel("DAILY")->description, "Reminder");
  EXPECT_EQ(s.service.CheckScheduledNotificationStatus(first), Notifications::kStatusScheduled);
  // The notice delivered before the restart keeps its id and its status.
  EXPECT_EQ(s.service.CheckScheduledNotificationStatus(first + 1), Notifications::kStatusDelivered);
  EXPECT_EQ(s.service.notices()[0].record.color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(s.service.notices()[0].record.repeatInterval, kDay);
  // The id counter is stored as well, so it goes on from the two ids already handed out.
  EXPECT_EQ(s.service.SendNotification(Notice("next", kNow), "DAILY"), first + 2)
      << "ids are never reused";

  // The game runs a day later: the notice due while it was closed is shown at once.
  s.now = kNow + kDay;
  // A new scheduler looks on its first frame, without waiting a second.
  s.service.BeginFrame();
  // The daily notice and the one just sent are both due. The list of delivered notices starts
  // empty in each run, so the earlier one is not among them.
  ASSERT_EQ(s.service.delivered().size(), 2u);
  // Notices are shown in the order they are held, not by fire time: the daily one comes first
  // although the other was due a day earlier.
  EXPECT_EQ(s.service.delivered()[0].text, "daily");
}

TEST_F(LocalNotificationsTest, AnUnreadableFileStartsEmpty) {
  // Not JSON at all, an object with only a counter, and a field of the wrong type. The stored
  // counter of 4 is ignored too, since the first id is 1.
  for (const char* text : {"not json", "{\"nextId\": 4}", "{\"channels\": 3}"}) {
    std::ofstream(file) << text;
    Scheduler s(file);
    EXPECT_TRUE(s.service.notices().empty()) << text;
    EXPECT_EQ(s.service.SendNotification(Notice("x", kNow), "DAILY"), 1) << text;
  }
}

TEST(DesktopNotifierTest, ABusThatCannotBeReachedLogsTheNotice) {
  DesktopNotifier notifier("test", "unix:path=/nonexistent/rollamarble-bus");
  // True because an address was given, even though nothing can answer there.
  EXPECT_TRUE(notifier.usesBus());
  notifier.Show(4, Notice("hello", 0), kDaily);
  notifier.CloseAllShown();
  const auto shown = notifier.Deliveries(DesktopNotifier::kCallTimeout);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].id, 4);
  // The notice falls back to the log instead of being lost.
  EXPECT_EQ(shown[0].way, DesktopNotifier::Way::Log);
}

}  // namespace
}  // namespace engine
