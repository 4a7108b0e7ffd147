#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace engine {

/// A remote configuration service as the game meets it: key-value settings fetched from a
/// server, over defaults the game sets first. Values are kept in their text form (a JSON
/// string value as its text, any other JSON value as its JSON text). Every call is made on the
/// main thread; callbacks run on it at a later frame.
class RemoteConfig {
 public:
  enum class FetchStatus : std::uint8_t { None, Pending, Success, Failure };
  enum class FailureReason : std::uint8_t { None, Error, Throttled };

  virtual ~RemoteConfig() = default;

  /// Replaces the defaults; `done` runs once they are in place.
  virtual void SetDefaults(std::map<std::string, std::string> defaults,
                           std::function<void()> done) = 0;
  /// Fetches the server's values (minimum interval zero) without activating them.
  virtual void Fetch(std::function<void(bool ok)> done) = 0;
  /// Fetches and activates; `done(true)` when fresh values are active.
  virtual void FetchAndActivate(std::function<void(bool activated)> done) = 0;

  /// The active values over the defaults.
  virtual std::map<std::string, std::string> AllValues() const = 0;
  virtual FetchStatus lastFetchStatus() const = 0;
  virtual FailureReason lastFailureReason() const = 0;
  /// When a throttled fetch may be tried again (Unix time, milliseconds); 0 when not throttled.
  virtual std::int64_t throttledEndTimeMs() const = 0;
  /// When the last successful fetch arrived (Unix time, milliseconds); 0 before one.
  virtual std::int64_t fetchTimeMs() const = 0;
};

}  // namespace engine
