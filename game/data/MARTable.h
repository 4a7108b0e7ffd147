#pragma once

#include <vector>

#include "game/data/MARCollection.h"
#include "game/data/MARMarble.h"
#include "game/data/MARMarbleColor.h"

namespace ZOLT::MARBLE {

/// The running game's collections, one per track in the order the tracks were added, and the
/// choice of colour for new shooter marbles.
class MARTable final {
 public:
  /// Collections by track. `AddCollection` may move them, so take references only once every
  /// track has been added.
  std::vector<MARCollection>& ListCollections() { return _listCollections; }
  const std::vector<MARCollection>& ListCollections() const { return _listCollections; }
  int Size() const { return static_cast<int>(_listCollections.size()); }

  /// Appends a collection holding a copy of `list`.
  void AddCollection(const std::vector<MARMarble>& list);
  /// Empties every collection, then the table.
  void Reset();

  /// A new record whose colour is drawn from the colours on the tracks, each track's colours
  /// counted once per track (a colour on two tracks is twice as likely); from the seven basic
  /// colours when no track holds one. Draws through the engine's seeded random.
  MARMarble GenerateNewMarble() const;
  /// A new record of `color`.
  MARMarble GenerateNewMarble(MARMarbleColor color) const;

 private:
  std::vector<MARCollection> _listCollections;
};

}  // namespace ZOLT::MARBLE
