#pragma once

#include <cstdint>
#include <memory>

namespace engine {

/// Base of everything the engine creates and destroys: scene objects and components.
/// Gives each a unique id and a life token, so a `WeakRef` can tell when it is gone.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::uint64_t instanceId() const { return instanceId_; }
  const std::shared_ptr<const void>& lifeToken() const { return token_; }

 private:
  std::uint64_t instanceId_;
  std::shared_ptr<const void> token_;
};

/// A reference that reads as null once its object is destroyed (the object's memory is
/// freed at the end of the phase it was destroyed in, so plain pointers would dangle).
template <typename T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T* obj)  // NOLINT(google-explicit-constructor): reads like assigning a pointer
      : ptr_(obj),
        token_(obj ? std::weak_ptr<const void>(obj->lifeToken()) : std::weak_ptr<const void>{}) {}

  T* get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const void> token_;
};

}  // namespace engine
