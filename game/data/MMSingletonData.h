#pragma once

#include <memory>

namespace ZOLT::MARBLE {

/// Process-wide shared play data, made on first use: the level about to be played when it was
/// made and the number of classic wins since. Needs a current engine::Engine when first made
/// (the level comes from the player data store).
class MMSingletonData final {
 public:
  static MMSingletonData& Instance();
  /// Forgets the instance; the next `Instance()` makes a new one, as a new process would.
  static void ResetInstanceForTests();

  /// Adds 1 to the win count and returns the new count (called when a classic game is won).
  int setWinCount();

  int Level() const { return _Level; }
  int WinCount() const { return _WinCount; }

 private:
  MMSingletonData();

  static std::unique_ptr<MMSingletonData> _instance;

  int _Level = 0;
  int _WinCount = 0;
};

}  // namespace ZOLT::MARBLE
