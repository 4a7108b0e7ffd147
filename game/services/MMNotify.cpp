#include "game/services/MMNotify.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "game/gameplay/MMConfig.h"
#include "game/services/NotificationManager.h"

namespace ZOLT::MARBLE {

namespace {
constexpr engine::Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr std::int64_t kOneDay = 86'400 * engine::LocalClock::kTicksPerSecond;
}  // namespace

void MMNotify::ConfirmNotification() {
  const auto& texts = MMConfig::NOTIFY::NOTIFY_TXT;
  const int count = static_cast<int>(texts.size());
  const int i =
      engine::Engine::HasCurrent() ? engine::Engine::Current().random().Range(0, count) : 0;
  NotificationManager::SendCustom(kOneDay, kTitle, texts[static_cast<std::size_t>(i)], kBlue);
}

void MMNotify::ConfirmNotifycationAllLife(std::int64_t tick) {
  // A notice due now or in the past would fire as the game closes, which tells the player
  // nothing; the hooks already ask no sooner than this either.
  NotificationManager::SendCustomNotRepeat(std::max(tick, kMinTicks), kTitle, kFullLifeText, kBlue);
}

}  // namespace ZOLT::MARBLE
