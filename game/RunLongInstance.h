#pragma once

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace ZOLT::MARBLE {

/// For a component that is one instance for the whole run: call it first in Awake. The first
/// copy becomes `instance` and is kept across scene loads; a later copy in the same engine
/// logs one line, removes itself and gets false (its Awake should stop there).
template <typename T>
bool ClaimRunLongInstance(T& self, engine::WeakRef<T>& instance, std::string_view className) {
  T* live = instance.get();
  if (live && live != &self && &live->engine() == &self.engine()) {
    engine::log::Warn("[{}] - [Awake] - a second copy on '{}' removes itself", className,
                      self.gameObject().name());
    self.engine().Destroy(self);
    return false;
  }
  instance = &self;
  self.engine().DontDestroyOnLoad(self.gameObject());
  return true;
}

}  // namespace ZOLT::MARBLE
