#include "game/services/MMNotify.h"

#include "engine/core/Log.h"

namespace ZOLT::MARBLE {

// Notifications arrive with the services work; until then the requests are logged.

void MMNotify::ConfirmNotification() {
  engine::log::Debug("[MMNotify] - [ConfirmNotification] - daily reminder requested");
}

void MMNotify::ConfirmNotifycationAllLife(std::int64_t tick) {
  engine::log::Debug("[MMNotify] - [ConfirmNotifycationAllLife] - lives-full notice in {} ticks",
                     tick);
}

}  // namespace ZOLT::MARBLE
