#pragma once

#include <string>

namespace engine {
class CloudStorage;
}

namespace ZOLT::MARBLE {

/// Where the game's downloads go: the cloud storage of the run's online services, when a
/// services address is set. "Reachable" in the content flows means exactly that: without an
/// address nothing is fetched and the game plays on what it has.
class MMCloud final {
 public:
  MMCloud() = delete;

  /// The cloud storage to fetch from; null without a services address.
  static engine::CloudStorage* Storage();
  static bool Reachable() { return Storage() != nullptr; }
  /// The clock of the online flows' waits and retries: the game's real time in seconds, which
  /// a paused game does not hold and tests step frame by frame.
  static double Now();
  /// The remote configuration's fetch is under way (answers only come over the network, in
  /// wall time, bounded by the HTTP layer's own time limits).
  static bool ConfigurationPending();
  /// Says once per run that the services did not answer, so a run without a server logs one
  /// line instead of one per failed request.
  static void ReportUnreachable(const std::string& why);

  /// Tests hand in their own store (null: back to the services').
  static void UseForTests(engine::CloudStorage* storage);
};

}  // namespace ZOLT::MARBLE
