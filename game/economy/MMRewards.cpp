/*
 * Adds a reward to the player's stored data, flushes the store, and then records the reward in a
 * list for this run and in the log.
 */
#include "game/economy/MMRewards.h"

#include "engine/core/Log.h"
#include "game/data/MMDataManager.h"

namespace ZOLT::MARBLE {

namespace {
std::vector<MMRewards::Entry> granted;
}

void MMRewards::Grant(Source source, Kind kind, int amount) {
  // Zero and negative amounts leave no trace: no change, no flush and no list entry, so this can't
  // be used to take something away.
  if (amount <= 0) return;
  MMDataManager& data = MMDataManager::Instance();
  switch (kind) {
    case Kind::Gold:
      data.AddGold(amount);
      break;
    case Kind::Life:
      // No cap is applied at this point, and the entry below records the amount asked for, not the
      // lives actually gained.
      data.Live(data.Live() + amount);
      break;
    case Kind::Destroy:
      data.TimesDestroy(data.TimesDestroy() + amount);
      break;
    case Kind::Boom:
      data.TimesBoom(data.TimesBoom() + amount);
      break;
  }
  data.Flush();
  granted.push_back({source, kind, amount});
  engine::log::Info("[MMRewards] - {} +{} {}", Name(source), amount, Name(kind));
}

const std::vector<MMRewards::Entry>& MMRewards::Granted() {
  return granted;
}

const char* MMRewards::Name(Source source) {
  switch (source) {
    case Source::Daily:
      return "daily";
    case Source::Gift:
      return "gift";
    case Source::Spin:
      return "spin";
    case Source::Video:
      return "video";
    case Source::Purchase:
      return "purchase";
  }
  // Reached only by a value outside the enum.
  return "?";
}

const char* MMRewards::Name(Kind kind) {
  switch (kind) {
    case Kind::Gold:
      return "gold";
    case Kind::Life:
      return "life";
    case Kind::Destroy:
      return "Destroy";
    case Kind::Boom:
      return "Boom";
  }
  return "?";
}

void MMRewards::ResetForTests() {
  granted.clear();
}

}  // namespace ZOLT::MARBLE
