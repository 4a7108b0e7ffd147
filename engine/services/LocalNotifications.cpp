/*
 * Schedules notices, delivers those whose time has come and keeps the list across runs. BeginFrame
 * paces the checks and DeliverDue does the work: it compares fire times with the local clock,
 * passes notices to the notifier, then moves each one on or marks it delivered. Channels, notices
 * and the next id are shared state that the changing methods write out through Save, while
 * delivered_ is a log of this run and is not saved. An id is the handle for a notice from
 * SendNotification until DeliverDue trims it.
 */
#include "engine/services/LocalNotifications.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/FileBytes.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/services/DesktopNotifier.h"

namespace engine {

namespace {

constexpr int kFileVersion = 1;

std::string DateText(std::int64_t ticks) {
  const CivilTime t = DateFromTicks(ticks);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

nlohmann::json RecordJson(const NotificationRecord& r) {
  return {{"title", r.title},
          {"text", r.text},
          {"smallIcon", r.smallIcon},
          {"largeIcon", r.largeIcon},
          {"color", {r.color.r, r.color.g, r.color.b, r.color.a}},
          {"fireTime", r.fireTime},
          {"repeatInterval", r.repeatInterval}};
}

// at() throws when a key is missing and get() throws on a wrong type. Load catches both and treats
// the file as unreadable, so no field has a default here.
NotificationRecord RecordFrom(const nlohmann::json& j) {
  NotificationRecord r;
  r.title = j.at("title").get<std::string>();
  r.text = j.at("text").get<std::string>();
  r.smallIcon = j.at("smallIcon").get<std::string>();
  r.largeIcon = j.at("largeIcon").get<std::string>();
  const auto& c = j.at("color");
  r.color = {c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(),
             c.at(3).get<float>()};
  r.fireTime = j.at("fireTime").get<std::int64_t>();
  // A negative interval becomes 0, which DeliverDue takes as a one-shot notice.
  r.repeatInterval = std::max<std::int64_t>(0, j.at("repeatInterval").get<std::int64_t>());
  return r;
}

}  // namespace

LocalNotifications::LocalNotifications(std::function<std::int64_t()> localNow,
                                       std::function<GameClock::Nanos()> realNow,
                                       std::filesystem::path file,
                                       std::shared_ptr<DesktopNotifier> notifier)
    : localNow_(std::move(localNow)),
      realNow_(std::move(realNow)),
      file_(std::move(file)),
      notifier_(std::move(notifier)) {
  Load();
}

// Both lambdas hold the engine by reference, so it has to outlive this object. An empty dataDir
// must give an empty path: joined with the file name it would point into the working directory and
// turn saving on.
LocalNotifications::LocalNotifications(Engine& engine, const std::string& dataDir,
                                       std::shared_ptr<DesktopNotifier> notifier)
    : LocalNotifications([&engine] { return engine.localClock().NowTicks(); },
                         [&engine] { return engine.clock().realNanos(); },
                         dataDir.empty() ? std::filesystem::path()
                                         : std::filesystem::path(dataDir) / "notifications.json",
                         std::move(notifier)) {}

LocalNotifications::~LocalNotifications() = default;

void LocalNotifications::CancelAllDisplayedNotifications() {
  if (notifier_) notifier_->CloseAllShown();
}

std::optional<NotificationChannel> LocalNotifications::GetNotificationChannel(
    std::string_view id) const {
  if (const NotificationChannel* channel = Channel(id)) return *channel;
  return std::nullopt;
}

// Keeps ids unique: a known channel is overwritten in place and a new one appended. Channel
// returns the first match, so a duplicate further back would not be found.
void LocalNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
  auto it = std::find_if(channels_.begin(), channels_.end(),
                         [&](const NotificationChannel& c) { return c.id == channel.id; });
  NotificationChannel registered = channel;
  registered.enabled = true;
  if (it == channels_.end()) {
    channels_.push_back(std::move(registered));
  } else {
    *it = std::move(registered);
  }
  Save();
}

void LocalNotifications::SetChannelEnabled(std::string_view id, bool enabled) {
  for (NotificationChannel& c : channels_) {
    if (c.id == id) c.enabled = enabled;
  }
  Save();
}

int LocalNotifications::CheckScheduledNotificationStatus(int id) const {
  const Scheduled* notice = Find(id);
  return notice != nullptr ? notice->status : kStatusUnknown;
}

void LocalNotifications::UpdateScheduledNotification(int id, const NotificationRecord& record,
                                                     std::string_view channelId) {
  // The pointer leads into notices_, so nothing may be added or erased while it is in use.
  Scheduled* notice = Find(id);
  if (notice == nullptr) return;
  notice->channelId = std::string(channelId);
  notice->record = record;
  // A delivered notice goes back to scheduled under its old id and fires again at the new record's
  // time; a time already past fires at the next check.
  notice->status = kStatusScheduled;
  Save();
}

int LocalNotifications::SendNotification(const NotificationRecord& record,
                                         std::string_view channelId) {
  // Save stores the counter along with the notices, so a restart does not hand an old id to a new
  // notice.
  const int id = nextId_++;
  notices_.push_back({id, std::string(channelId), record, kStatusScheduled});
  Save();
  return id;
}

void LocalNotifications::BeginFrame() {
  const GameClock::Nanos now = realNow_();
  // An empty lastCheck_ lets the first frame through at once, which is when notices that came due
  // between runs are handled. Real time sets only the pace here; whether a notice is due is judged
  // on the local clock.
  if (lastCheck_ && now - *lastCheck_ < kCheckEvery) return;
  lastCheck_ = now;
  DeliverDue();
}

void LocalNotifications::DeliverDue() {
  const std::int64_t now = localNow_();
  bool changed = false;
  for (Scheduled& notice : notices_) {
    if (notice.status != kStatusScheduled || notice.record.fireTime > now) continue;
    changed = true;
    // An unregistered channel is treated like a switched-off one: the notice is used up, neither
    // shown nor added to delivered_.
    const NotificationChannel* channel = Channel(notice.channelId);
    // A notice on a channel the player switched off is spent without being shown.
    if (channel != nullptr && channel->enabled) {
      // One entry here goes with one Show below, in the same order; ReportSection pairs the two
      // lists by index.
      delivered_.push_back({notice.id, notice.channelId, notice.record.title, notice.record.text,
                            notice.record.fireTime});
      if (notifier_) notifier_->Show(notice.id, notice.record, *channel);
    }
    // The step lands on the first firing strictly after now. With fireTime 100, every 30 and now
    // 175, 75 / 30 gives 2, so 3 intervals are added and the next time is 190. The + 1 matters
    // most when fireTime equals now: without it the notice would stay due and fire at the next
    // check too.
    const std::int64_t every = notice.record.repeatInterval;
    if (every > 0) {
      // Missed firings while the game was closed are not shown one by one.
      notice.record.fireTime += ((now - notice.record.fireTime) / every + 1) * every;
    } else {
      notice.status = kStatusDelivered;
    }
  }
  if (!changed) return;
  // Keep the newest delivered ones only; the older ids become unknown, so a request for them
  // sends anew.
  std::size_t spent = static_cast<std::size_t>(
      std::count_if(notices_.begin(), notices_.end(),
                    [](const Scheduled& n) { return n.status == kStatusDelivered; }));
  // Walks from the front, where the earliest sent notices sit, until kKeptDelivered delivered ones
  // remain: with 18 delivered, the first two go and 16 stay. Scheduled ones are stepped over.
  // erase returns the next element, so the iterator is advanced by hand only in the other branch.
  for (auto it = notices_.begin(); it != notices_.end() && spent > kKeptDelivered;) {
    if (it->status == kStatusDelivered) {
      it = notices_.erase(it);
      --spent;
    } else {
      ++it;
    }
  }
  Save();
}

nlohmann::json LocalNotifications::ReportSection() const {
  nlohmann::json scheduled = nlohmann::json::object();
  for (const Scheduled& n : notices_) {
    if (n.status != kStatusScheduled) continue;
    // Indexing a new channel creates a null value and push_back turns it into an array, so no
    // channel needs setting up first.
    scheduled[n.channelId].push_back(
        {{"id", n.id},
         {"title", n.record.title},
         {"text", n.record.text},
         {"fireTime", DateText(n.record.fireTime)},
         {"fireTicks", n.record.fireTime},
         {"repeatSeconds", n.record.repeatInterval / LocalClock::kTicksPerSecond}});
  }
  std::vector<DesktopNotifier::Delivery> shown;
  if (notifier_) shown = notifier_->Deliveries(DesktopNotifier::kCallTimeout);
  nlohmann::json delivered = nlohmann::json::array();
  for (std::size_t i = 0; i < delivered_.size(); ++i) {
    const Delivered& d = delivered_[i];
    // A notice still in flight after the wait is reported as such.
    const std::string_view via =
        i < shown.size() ? DesktopNotifier::WayName(shown[i].way) : "pending";
    delivered.push_back({{"id", d.id},
                         {"channel", d.channelId},
                         {"title", d.title},
                         {"text", d.text},
                         {"fireTime", DateText(d.fireTime)},
                         {"via", via}});
  }
  const bool bus = notifier_ && notifier_->usesBus();
  return {{"scheduled", std::move(scheduled)},
          {"delivered", std::move(delivered)},
          {"delivery", bus ? "dbus" : "log"}};
}

LocalNotifications::Scheduled* LocalNotifications::Find(int id) {
  auto it = std::find_if(notices_.begin(), notices_.end(),
                         [id](const Scheduled& n) { return n.id == id; });
  return it == notices_.end() ? nullptr : &*it;
}

const LocalNotifications::Scheduled* LocalNotifications::Find(int id) const {
  return const_cast<LocalNotifications*>(this)->Find(id);
}

const NotificationChannel* LocalNotifications::Channel(std::string_view id) const {
  auto it = std::find_if(channels_.begin(), channels_.end(),
                         [&](const NotificationChannel& c) { return c.id == id; });
  return it == channels_.end() ? nullptr : &*it;
}

void LocalNotifications::Load() {
  if (file_.empty()) return;
  std::ifstream in(file_, std::ios::binary);
  if (!in) return;
  try {
    // Both lists are read into locals, so an entry that throws halfway leaves channels_ and
    // notices_ untouched.
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<NotificationChannel> channels;
    for (const auto& c : doc.at("channels")) {
      channels.push_back({c.at("id").get<std::string>(), c.at("name").get<std::string>(),
                          c.at("description").get<std::string>(), c.at("importance").get<int>(),
                          c.at("enabled").get<bool>()});
    }
    std::vector<Scheduled> notices;
    int highest = 0;
    for (const auto& n : doc.at("notifications")) {
      Scheduled s{n.at("id").get<int>(), n.at("channel").get<std::string>(),
                  RecordFrom(n.at("record")), n.at("status").get<int>()};
      // Any status other than delivered is read as scheduled, so an unexpected number cannot leave
      // a notice that neither fires nor gets trimmed.
      if (s.status != kStatusDelivered) s.status = kStatusScheduled;
      highest = std::max(highest, s.id);
      notices.push_back(std::move(s));
    }
    channels_ = std::move(channels);
    notices_ = std::move(notices);
    // Covers a counter that lags behind the list: with ids 3 and 7 and a stored 5, the next id is
    // 8.
    nextId_ = std::max(doc.at("nextId").get<int>(), highest + 1);
  } catch (const std::exception& e) {
    // What cannot be read is dropped: the game then schedules its notices anew.
    log::Warn("[Notification] {} unreadable ({}); starting with no notices", file_.string(),
              e.what());
  }
}

void LocalNotifications::Save() const {
  if (file_.empty()) return;
  nlohmann::json channels = nlohmann::json::array();
  for (const NotificationChannel& c : channels_) {
    channels.push_back({{"id", c.id},
                        {"name", c.name},
                        {"description", c.description},
                        {"importance", c.importance},
                        {"enabled", c.enabled}});
  }
  nlohmann::json notices = nlohmann::json::array();
  for (const Scheduled& n : notices_) {
    notices.push_back({{"id", n.id},
                       {"channel", n.channelId},
                       {"status", n.status},
                       {"record", RecordJson(n.record)}});
  }
  const nlohmann::json doc = {{"version", kFileVersion},
                              {"nextId", nextId_},
                              {"channels", std::move(channels)},
                              {"notifications", std::move(notices)}};
  const std::string text = doc.dump(2);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  std::string error;
  // A failed write is only logged; memory keeps the change and the next Save writes the whole
  // state again.
  if (!WriteFileAtomically(file_, {bytes, text.size()}, error)) {
    log::Warn("[Notification] {}", error);
  }
}

}  // namespace engine
