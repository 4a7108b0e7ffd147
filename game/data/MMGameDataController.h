#pragma once

#include <memory>

#include "game/data/MARTable.h"

namespace ZOLT::MARBLE {

/// The single holder of the running game's marble record table, made on first use.
/// Game controllers call `Reset()` then `Init()` when they start, so each game begins with an empty
/// table; tests do the same to start clean.
class MMGameDataController final {
 public:
  static MMGameDataController& getInstance();

  /// Forgets the holder (the next `getInstance()` makes a new one) and empties the table.
  static void Reset();
  void Init() {}

  /// The table. Its address stays the same for the whole process: a new holder starts it afresh
  /// in place instead of replacing it, so a reference kept across `Reset()` never dangles.
  ZOLT::MARBLE::MARTable& GetMARTable() { return MARTable; }

 private:
  MMGameDataController();

  static std::unique_ptr<MMGameDataController> _instance;
  static ZOLT::MARBLE::MARTable MARTable;
};

}  // namespace ZOLT::MARBLE
