#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/RecyclingPool.h"
#include "game/data/MARMarble.h"
#include "game/data/MARMarbleColor.h"

namespace ZOLT::MARBLE {

/// Which side of a single neighbour a record joins: in front of it (lower position) or behind it.
enum class MARSide : std::int32_t { Front = 0, Tail = 1 };

/// The records of one track in track order (position 0 is the front marble, nearest the hole).
/// Answers which colours are on the track, where an inserted record goes and what explodes,
/// including the chain reaction that follows as gaps close; it never looks at marble positions.
class MARCollection final {
 public:
  /// One explosion group; groups of one shot come in the order they explode. Their storage
  /// comes from the recycling pool: a shot makes and drops them on frames of play.
  using Group = std::vector<MARMarble, engine::RecyclingAllocator<MARMarble>>;
  using Groups = std::vector<Group, engine::RecyclingAllocator<Group>>;

  MARCollection() = default;
  explicit MARCollection(std::vector<MARMarble> listMarbles);

  const std::vector<MARMarble>& ListMarbles() const { return _listMarbles; }
  int Size() const { return static_cast<int>(_listMarbles.size()); }

  /// First position holding the same marble (number and colour equal), or -1.
  int FindListIndex(const MARMarble& record) const;

  /// Distinct colours of a track in order of first appearance. Only the seven plain colours
  /// count, so it fits a fixed buffer: the shooter asks on frames of play, which allocate nothing.
  class ColorList {
   public:
    const MARMarbleColor* begin() const { return _colors.data(); }
    const MARMarbleColor* end() const { return _colors.data() + _size; }
    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    MARMarbleColor operator[](std::size_t i) const { return _colors[i]; }
    bool Contains(MARMarbleColor color) const;
    void Add(MARMarbleColor color) {
      if (_size < _colors.size() && !Contains(color)) _colors[_size++] = color;
    }

   private:
    std::array<MARMarbleColor, 7> _colors{};
    std::size_t _size = 0;
  };

  /// Distinct colours on the track in order of first appearance, without the colours that never
  /// count as present (`Unknown`, `UniColor`, `Boom`, `Destroy`, and numbers outside the enum).
  ColorList GetMarbleColorExist() const;

  /// Puts `insertMarble` between `otherSide1` and `otherSide2` (neighbours, in either order), or
  /// beside the single record when both are the same (`side` picks in front or behind), and returns
  /// the explosion groups: group 0 the immediate match, each further group the run that meets
  /// across the closing gap. Changes nothing and returns no groups when a neighbour is missing, the
  /// record is already here or the neighbours are further apart. A `Destroy` beside a single record
  /// always goes in and pairs with it; a `Boom` returns one group of the records around it (up to
  /// three each way) for the caller to narrow down and pass to `ExplosionExtension`. With
  /// `insertComplete` set an ordinary record is not put in (and so makes no groups).
  Groups Insert(const MARMarble& insertMarble, const MARMarble& otherSide1,
                const MARMarble& otherSide2, MARSide side, bool insertComplete);

  /// The groups for a contiguous run of records about to be destroyed: [the run] followed by the
  /// chain reaction across the gap it leaves. No groups when the list is empty, a record is missing
  /// or the records do not sit side by side.
  Groups ExplosionExtension(std::span<const MARMarble> realExplosionList) const;

  /// Removes the same marble; true when it was there.
  bool Remove(const MARMarble& record);
  void Reset() { _listMarbles.clear(); }

 private:
  // The colours that never count as present on the board when choosing a shooter colour.
  static constexpr std::array<MARMarbleColor, 4> _dicNotAddGenNewMarble = {
      MARMarbleColor::Unknown, MARMarbleColor::UniColor, MARMarbleColor::Boom,
      MARMarbleColor::Destroy};

  static bool _IsNotAddGenNewMarble(MARMarbleColor color);

  /// Appends the cascade groups between the records at positions pB <= pE: layer 0 is the run of
  /// their colour around both; layer k the k-th run out on each side, kept while both sides reach
  /// it, the two runs share a colour other than `Unknown` and hold three or more records together.
  /// A side with no records still reaches layer 0, so a match at an end of the track explodes.
  void _AppendCascadeGroups(int pB, int pE, Groups& groups) const;

  std::vector<MARMarble> _listMarbles;
};

}  // namespace ZOLT::MARBLE
