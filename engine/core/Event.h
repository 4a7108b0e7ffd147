#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// A list of handlers called in the order they were added, with the event's arguments.
template <typename... Args>
class Event final {
 public:
  using Handler = std::function<void(Args...)>;
  using ListenerId = int;

  /// Returns an id for RemoveListener; an empty handler is ignored (id 0).
  ListenerId AddListener(Handler handler) {
    if (!handler) return 0;
    listeners_.push_back({++lastId_, std::move(handler)});
    return lastId_;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  /// Calls every handler. Handlers may add or remove listeners: the call goes to the list as
  /// it stood when Invoke began.
  void Invoke(Args... args) const {
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& l : snapshot) l.handler(args...);
  }

 private:
  struct Listener {
    ListenerId id;
    Handler handler;
  };
  std::vector<Listener> listeners_;
  ListenerId lastId_ = 0;
};

}  // namespace engine
