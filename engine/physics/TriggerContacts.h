#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

class b2World;

namespace engine {

class Collider2D;

/// The trigger contacts of one physics world: which pairs of colliders overlap, and the
/// enter / stay / exit calls that follow (the rule is written on PhysicsWorld2D).
/// Pairs hold weak references, so a collider freed unseen is never called.
class TriggerContacts final {
 public:
  /// Finds this step's overlapping pairs among `colliders` and makes the calls.
  void Update(const b2World& world, const std::vector<Collider2D*>& colliders);
  /// Ends every contact of `collider`, with exit calls when `notify`.
  void Remove(const Collider2D& collider, bool notify);
  /// Drops every contact without calls.
  void Clear() { pairs_.clear(); }
  std::size_t size() const { return pairs_.size(); }

  /// Whether two colliders can be in trigger contact at all.
  static bool Qualifies(const Collider2D& a, const Collider2D& b);

 private:
  enum class Kind { Exit, Enter, Stay };
  using Key = std::pair<std::uint64_t, std::uint64_t>;  // instance ids, lower first
  struct Pair {
    WeakRef<Collider2D> a, b;  // a has the lower id
    bool enteredA = false;     // each side got its enter
    bool enteredB = false;
    bool seen = false;  // found overlapping in this step
  };
  struct Event {
    Kind kind;
    Key key;
    bool sideA;  // the call goes to a's object (else b's)
    WeakRef<Collider2D> self, other;
  };

  void Mark(Collider2D& x, Collider2D& y);
  static void AddExits(const Key& key, const Pair& pair, std::vector<Event>& out);
  void Dispatch(const std::vector<Event>& events);
  static void Send(Kind kind, Collider2D& self, Collider2D& other);

  std::map<Key, Pair> pairs_;
};

}  // namespace engine
