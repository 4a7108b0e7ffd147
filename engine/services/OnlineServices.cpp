#include "engine/services/OnlineServices.h"

#include <cstdlib>

namespace engine {

// Until the HTTP services are built, a run has none: the game plays on its packaged content.

OnlineServices* OnlineServices::Current() {
  return nullptr;
}

bool OnlineServices::configured() const {
  return false;
}

CloudStorage& OnlineServices::cloudStorage() {
  std::abort();  // unreachable: Current() is always null
}

}  // namespace engine
