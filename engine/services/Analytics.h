#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

/// An analytics service as the game meets it: named events with one parameter, and user
/// properties. Calls are made on the main thread and never fail toward the caller.
class Analytics {
 public:
  virtual ~Analytics() = default;

  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual void LogEvent(std::string_view name, std::string_view parameter, std::int64_t value) = 0;
  virtual void LogEvent(std::string_view name, std::string_view parameter, double value) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
};

}  // namespace engine
