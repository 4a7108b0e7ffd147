#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/core/ClassName.h"

namespace engine {

class Component;

/// Creates components by class name, as scene and template files name them.
/// Each layer registers its types in one explicit list (engine/register_engine_components.cpp,
/// game/register_game_components.cpp, game/dev/register_dev_components.cpp); static
/// self-registration would be dropped by the linker.
class ComponentRegistry final {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  /// Registers `T` under its own class name, the name scene files use.
  template <typename T>
  void Register() {
    Register<T>(std::string(ClassName<T>()));
  }
  template <typename T>
  void Register(std::string name) {  // NOLINT(performance-unnecessary-value-param): moved
    Add(std::move(name), std::type_index(typeid(T)), [] { return std::make_unique<T>(); });
  }
  void Add(std::string name, std::type_index type, Factory factory);

  /// A new component of the named class, or null when the name is unknown.
  std::unique_ptr<Component> Create(std::string_view name) const;
  bool Has(std::string_view name) const;
  /// The registered name of a component's class, or "" when unregistered.
  std::string_view NameOf(const Component& c) const;
  std::size_t size() const { return factories_.size(); }

 private:
  std::unordered_map<std::string, Factory> factories_;
  std::unordered_map<std::type_index, std::string> names_;
};

}  // namespace engine
