#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ZOLT::MARBLE {

/// Stops start-up on content the game cannot run with (a missing, truncated or corrupt bundle,
/// broken level data): one message saying which file and what is wrong.
///
/// Report() keeps the message, logs it, puts it in the run's report as "startupError" (the
/// program then ends with status 3) and shows it on a screen-space canvas when a font can be
/// found: the "DejaVuSans" font from the loaded bundles or the built-in resources. A run that
/// draws to a window keeps the message up until the window is closed; any other run (headless,
/// tests, tools) is asked to quit at once.
class StartupError final {
 public:
  StartupError() = delete;

  static constexpr std::string_view kReportKey = "startupError";
  static constexpr std::string_view kFontName = "DejaVuSans";

  /// Reports a fault that stops start-up. Only the first message of a run is kept and shown;
  /// later ones are logged. Needs a current engine; without one it only logs.
  static void Report(std::string_view message);

  /// Whether Report has been called (since the last ResetForTests).
  static bool HasError();
  /// The kept message; empty when none.
  static const std::string& Message();

  /// Overrides whether Report quits: the default (nullopt) quits unless a render system draws
  /// to a device, as a window does.
  static void SetQuitOnError(std::optional<bool> quit);

  /// Forgets the message and the override (tests start clean).
  static void ResetForTests();
};

}  // namespace ZOLT::MARBLE
