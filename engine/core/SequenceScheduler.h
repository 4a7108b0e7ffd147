#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Sequence.h"

namespace engine {

class Component;
class GameClock;

/// Runs the sequences of every component: resumes each one in the phase its wait names.
/// Stopping marks a sequence dead at once (it never resumes again); its coroutine frame is
/// freed at the next safe point, which may be inside the scheduler's own loop.
class SequenceScheduler final {
 public:
  explicit SequenceScheduler(const GameClock& clock);
  ~SequenceScheduler();
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;

  /// Runs `sequence` now up to its first wait. Returns 0 if it ended (or was stopped)
  /// before waiting. An empty `name` means the sequence goes by its function's name.
  SequenceId Start(Component* owner, Sequence sequence, std::string_view name = {});
  void Stop(SequenceId id);
  void StopAll(const Component* owner);
  void StopEverything();

  /// Resumes sequences whose frame, time or condition wait is over.
  void RunFrameWaits();
  void RunEndOfFrame();
  void RunFixedStep();

  std::size_t count() const;
  bool IsRunning(SequenceId id) const;

 private:
  struct Running {
    SequenceId id = 0;
    Component* owner = nullptr;
    std::string name;           // given at the start; most sequences have none
    const char* function = "";  // the coroutine's function, named when needed
    Sequence::Handle root;
    std::coroutine_handle<> leaf;
    WaitState wait;
    std::uint64_t startFrame = 0;  // a wait begun this frame is not over this frame
    bool dead = false;
    bool placeholder = false;  // stands for a sequence running its first steps
  };

  static std::string NameOf(const Running& r);
  bool Due(const Running& r, WaitKind phase) const;
  void Resume(Running& r);
  void RunPhase(WaitKind phase);
  void Reap();

  const GameClock& clock_;
  std::vector<Running> running_;
  std::vector<Running> starting_;  // started while a phase is iterating
  SequenceId nextId_ = 1;
  int depth_ = 0;  // > 0 while a phase is iterating
  bool anyDead_ = false;
};

}  // namespace engine
