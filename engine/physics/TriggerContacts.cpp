/*
 * Finds the colliders that overlap triggers and turns changes since the last step into enter, stay
 * and exit calls. Update first collects pairs through Mark, then lists the events from that
 * settled state, and only then lets Dispatch make the calls. The map pairs_ carries contacts from
 * step to step, with a flag for each side telling whether its enter was sent. Callbacks may
 * destroy colliders or end contacts, so events hold weak references and are checked again just
 * before sending.
 */
#include "engine/physics/TriggerContacts.h"

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

bool Moves(const Collider2D& c) {
  const Rigidbody2D* b = c.attachedRigidbody();
  return b && b->bodyType() != RigidbodyType2D::Static;
}

// Every fixture whose box meets the trigger fixture's, kept when the shapes overlap.
class OverlapQuery final : public b2QueryCallback {
 public:
  template <typename F>
  OverlapQuery(Collider2D& self, b2Fixture& fixture, F&& found)
      : self_(self), fixture_(fixture), found_(std::forward<F>(found)) {}

  bool ReportFixture(b2Fixture* other) override {
    Collider2D* o = box2d::ColliderOf(other);
    // Returning true keeps the query going; false would end it at this fixture.
    if (!o || o == &self_ || !TriggerContacts::Qualifies(self_, *o)) return true;
    if (b2TestOverlap(fixture_.GetShape(), 0, other->GetShape(), 0,
                      fixture_.GetBody()->GetTransform(), other->GetBody()->GetTransform())) {
      found_(*o);
    }
    return true;
  }

 private:
  Collider2D& self_;
  b2Fixture& fixture_;
  std::function<void(Collider2D&)> found_;
};

}  // namespace

// Colliders on one body move together, so they never count as a contact. A pair where neither side
// moves, being static or without a body, is left out too.
bool TriggerContacts::Qualifies(const Collider2D& a, const Collider2D& b) {
  if (!a.isTrigger() && !b.isTrigger()) return false;
  if (a.attachedRigidbody() && a.attachedRigidbody() == b.attachedRigidbody()) return false;
  return Moves(a) || Moves(b);
}

// Sorts the two by instance id, so triggers that find each other, or several overlapping fixtures,
// share one entry: ids 9 and 4 give the key (4, 9) either way round. An existing entry keeps its
// entered flags.
void TriggerContacts::Mark(Collider2D& x, Collider2D& y) {
  const bool xFirst = x.instanceId() < y.instanceId();
  Collider2D& a = xFirst ? x : y;
  Collider2D& b = xFirst ? y : x;
  auto [it, added] = pairs_.try_emplace(Key{a.instanceId(), b.instanceId()});
  if (added) {
    it->second.a = &a;
    it->second.b = &b;
  }
  it->second.seen = true;
}

void TriggerContacts::Update(const b2World& world, const std::vector<Collider2D*>& colliders) {
  for (auto& [key, pair] : pairs_) pair.seen = false;
  for (Collider2D* c : colliders) {
    // A disabled body has no entries in Box2D's broad phase, so its fixtures have no box to query
    // with.
    if (!c->isTrigger() || !c->body_ || !c->body_->IsEnabled()) continue;
    for (b2Fixture* f : c->fixtures_) {
      OverlapQuery query(*c, *f, [this, c](Collider2D& other) { Mark(*c, other); });
      world.QueryAABB(&query, f->GetAABB(0));
    }
  }

  // Nothing above calls game code; from here on the calls may change anything.
  std::vector<Event> events;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    AddExits(it->first, it->second, events);
    it = pairs_.erase(it);
  }
  // Exits are already listed, so the order is exits, enters, stays. A side not yet entered gets
  // Enter and the others get Stay; the flags change only in Dispatch, so a new pair gets no Stay
  // until the next step.
  for (const Kind kind : {Kind::Enter, Kind::Stay}) {
    for (const auto& [key, pair] : pairs_) {
      if (pair.enteredA == (kind == Kind::Stay))
        events.push_back({kind, key, true, pair.a, pair.b});
      if (pair.enteredB == (kind == Kind::Stay))
        events.push_back({kind, key, false, pair.b, pair.a});
    }
  }
  Dispatch(events);
}

void TriggerContacts::Remove(const Collider2D& collider, bool notify) {
  const std::uint64_t id = collider.instanceId();
  std::vector<Event> exits;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->first.first != id && it->first.second != id) {
      ++it;
      continue;
    }
    if (notify) AddExits(it->first, it->second, exits);
    it = pairs_.erase(it);
  }
  // The pairs are gone from the map before the calls, so a callback that removes the same collider
  // again sends no second exit.
  Dispatch(exits);
}

// Only a side that got its enter gets an exit, so the calls stay paired.
void TriggerContacts::AddExits(const Key& key, const Pair& pair, std::vector<Event>& out) {
  if (pair.enteredA) out.push_back({Kind::Exit, key, true, pair.a, pair.b});
  if (pair.enteredB) out.push_back({Kind::Exit, key, false, pair.b, pair.a});
}

void TriggerContacts::Dispatch(const std::vector<Event>& events) {
  for (const Event& e : events) {
    Collider2D* self = e.self.get();
    Collider2D* other = e.other.get();
    if (!self || !other) continue;
    if (e.kind != Kind::Exit) {
      // An earlier call may have ended the contact (its exits are sent already).
      auto it = pairs_.find(e.key);
      if (it == pairs_.end()) continue;
      bool& entered = e.sideA ? it->second.enteredA : it->second.enteredB;
      if (e.kind == Kind::Enter) {
        if (entered) continue;
        // Set before the call: if the callback itself ends the contact, this side still gets its
        // exit.
        entered = true;
      } else if (!entered) {
        continue;
      }
    }
    Send(e.kind, *self, *other);
  }
}

void TriggerContacts::Send(Kind kind, Collider2D& self, Collider2D& other) {
  // A snapshot with weak references: calls may add, destroy or free components.
  std::vector<WeakRef<Component>> targets;
  for (Component* c : self.gameObject().GetComponents<Component>()) targets.emplace_back(c);
  const WeakRef<Collider2D> otherRef(&other);
  for (const auto& t : targets) {
    Component* c = t.get();
    Collider2D* o = otherRef.get();
    // Looked up again before each component, since an earlier call may have freed the other
    // collider; the remaining components are then skipped.
    if (!o) return;
    if (!c) continue;
    switch (kind) {
      case Kind::Enter:
        c->OnTriggerEnter2D(*o);
        break;
      case Kind::Stay:
        c->OnTriggerStay2D(*o);
        break;
      case Kind::Exit:
        c->OnTriggerExit2D(*o);
        break;
    }
  }
}

}  // namespace engine
