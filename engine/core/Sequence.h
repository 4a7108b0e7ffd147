#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

#include "engine/core/Coroutine.h"
#include "engine/core/RecyclingPool.h"

namespace engine {

using SequenceId = std::uint64_t;

/// What a suspended sequence waits for.
enum class WaitKind : std::uint8_t {
  NextFrame,   // the sequences phase of the next frame
  ScaledTime,  // the game clock reaches `until`
  RealTime,    // real time since start-up reaches `until`
  EndOfFrame,  // after this frame is drawn
  FixedStep,   // after the next fixed step
  Condition,   // the predicate holds (checked once a frame)
};

struct WaitState {
  WaitKind kind = WaitKind::NextFrame;
  std::int64_t until = 0;  // nanoseconds, for the two time waits
  std::function<bool()> predicate;
};

/// A timed sequence: a C++20 coroutine owned by a component.
///
///   Sequence Shooter::Reload() {
///     co_await Wait(0.15f);
///     co_await WaitUntil([this] { return ready_; });
///     co_await Explode();   // a nested sequence runs to its end first
///   }
///
/// A sequence does nothing until handed to `Component::StartSequence` (or awaited by
/// another sequence). An exception escaping it is logged and ends that sequence only.
///
/// A sequence knows the function it came from, so log lines name what the code names
/// ("Shooter::Reload") without a name typed at the call site; `SequenceName` trims it.
class [[nodiscard]] Sequence {
 public:
  struct promise_type {
    // The compiler builds the promise where the coroutine is entered, so a default argument
    // read there names the coroutine itself. libstdc++ 12 offers no std::source_location
    // to clang 14; its __builtin_FUNCTION() gives the bare function name instead. The tag
    // comes first so that a coroutine taking a single `const char*` (which the compiler
    // offers to the promise's constructor first) does not pass its argument as the name.
#if defined(__cpp_lib_source_location)
    promise_type(std::source_location where = std::source_location::current()) noexcept
        : function(where.function_name()) {}
#else
    struct Tag {};
    promise_type(Tag = {}, const char* where = __builtin_FUNCTION()) noexcept : function(where) {}
#endif

    // Frames come from the recycling pool: a shot starts a few sequences on frames of play.
    static void* operator new(std::size_t size) {
      return recycling_pool::Allocate(size);
    }
    static void operator delete(void* frame, std::size_t size) noexcept {
      recycling_pool::Release(frame, size);
    }

    std::coroutine_handle<> continuation;  // the sequence awaiting this one, if nested
#if !defined(ENGINE_SYMMETRIC_TRANSFER)
    bool runningInline = false;  // inside the awaiting sequence's first resume of this one
#endif
    std::exception_ptr exception;
    const char* function;  // the coroutine's function, as the compiler spells it

    Sequence get_return_object() {
      return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)};
    }
    std::suspend_always initial_suspend() noexcept {
      return {};
    }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
#if defined(ENGINE_SYMMETRIC_TRANSFER)
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        if (auto c = h.promise().continuation) return c;
        return std::noop_coroutine();
      }
#else
      // Ended within the awaiting sequence's await_suspend, which then carries on by itself;
      // ended later (resumed from the scheduler), it resumes the awaiting sequence here.
      void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        promise_type& p = h.promise();
        if (p.continuation && !p.runningInline) p.continuation.resume();
      }
#endif
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept {
      return {};
    }
    void return_void() {}
    void unhandled_exception() {
      exception = std::current_exception();
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Sequence() {
    Reset();
  }

  bool valid() const {
    return static_cast<bool>(handle_);
  }
  /// The coroutine's function as the compiler spells it ("" for an empty sequence).
  const char* function() const {
    return handle_ ? handle_.promise().function : "";
  }
  Handle release() {
    return std::exchange(handle_, {});
  }

  // Awaiting a sequence from another runs it at once, nested, until it ends.
  bool await_ready() const noexcept {
    return !handle_ || handle_.done();
  }
#if defined(ENGINE_SYMMETRIC_TRANSFER)
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
    handle_.promise().continuation = parent;
    return handle_;
  }
#else
  // Runs the nested sequence up to its first wait; false (carry on at once) when it ended.
  bool await_suspend(std::coroutine_handle<> parent) noexcept {
    promise_type& p = handle_.promise();
    p.continuation = parent;
    p.runningInline = true;
    handle_.resume();
    p.runningInline = false;
    return !handle_.done();
  }
#endif
  void await_resume() {
    if (handle_ && handle_.promise().exception) std::rethrow_exception(handle_.promise().exception);
  }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

/// The short name of a sequence function: `Class::Function` (or `Namespace::Function`),
/// without return type, outer namespaces, template arguments or parameters. A lambda
/// coroutine goes by the function it is written in.
std::string SequenceName(std::string_view function);

namespace detail {
/// Records the wait of the sequence being resumed; the scheduler reads it back.
void SetCurrentWait(std::coroutine_handle<> leaf, WaitState wait);
std::int64_t ScaledNowNanos();
std::int64_t RealNowNanos();
std::int64_t SecondsToNanos(double seconds);

struct WaitAwaiter {
  WaitState wait;
  bool await_ready() const { return wait.kind == WaitKind::Condition && wait.predicate(); }
  void await_suspend(std::coroutine_handle<> h) { SetCurrentWait(h, std::move(wait)); }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` of the scaled game clock (a time scale of 0 holds it).
detail::WaitAwaiter Wait(double seconds);
/// Waits `seconds` of real time, whatever the time scale.
detail::WaitAwaiter WaitRealtime(double seconds);
/// Resumes in the next frame.
detail::WaitAwaiter NextFrame();
/// Resumes after the current frame has been drawn.
detail::WaitAwaiter EndOfFrame();
/// Resumes after the next fixed step.
detail::WaitAwaiter NextFixedStep();
/// Goes on at once when `predicate` holds, else resumes in the first frame in which it does.
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);

}  // namespace engine
