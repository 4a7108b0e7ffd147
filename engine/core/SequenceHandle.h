#pragma once

#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {

class Component;

/// What `Component::StartSequence` hands back: the one way to ask after, stop or replace a
/// sequence once started. Movable, not copyable (one owner of each "stop it" decision).
///
/// It holds its component weakly and the sequence by id, never by pointer, so every call
/// is safe at any time: after the sequence ended (ids are never reused), after the
/// component or its object was destroyed (the handle then reads as idle and does nothing),
/// and after the engine and its scheduler are gone (they destroy every object first, so
/// the component reads as gone too).
///
/// Dropping a handle does not stop its sequence: most sequences are started and forgotten
/// (`StartSequence(FadeOut())`), and they belong to the component's life, which ends them
/// when it is destroyed or its object switched off. A component that must stop or replace
/// one keeps the handle, typically bound at construction: `SequenceHandle closing_{*this};`
class SequenceHandle {
 public:
  SequenceHandle() = default;
  /// An idle handle that `Restart` starts sequences of `owner` through.
  explicit SequenceHandle(Component& owner);
  SequenceHandle(SequenceHandle&& other) noexcept;
  /// Takes over `other`'s sequence; the one this handle had goes on unwatched.
  SequenceHandle& operator=(SequenceHandle&& other) noexcept;
  SequenceHandle(const SequenceHandle&) = delete;
  SequenceHandle& operator=(const SequenceHandle&) = delete;
  ~SequenceHandle() = default;

  /// The sequence was started and has neither ended nor been stopped.
  bool running() const;
  /// Ends the sequence if it is still running; the handle stays bound to its component.
  void Stop();
  /// Stops the current sequence, if any, and starts `sequence` on the same component under
  /// this handle. Once the component is gone it does nothing (the sequence is dropped
  /// unrun); a handle never bound to a component warns, since that is a slip in the code.
  void Restart(Sequence sequence, std::string_view name = {});

 private:
  friend class Component;
  SequenceHandle(Component& owner, SequenceId id);
  Component* LiveOwner() const;

  WeakRef<Component> owner_;
  SequenceId id_ = 0;  // 0: nothing started, or it ended before its first wait
  bool bound_ = false;
};

}  // namespace engine
