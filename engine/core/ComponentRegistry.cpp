/*
 * Two maps answer opposite questions: a name leads to the factory that Create runs, and a
 * component's dynamic C++ type leads back to its registered name for NameOf.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Component.h"

namespace engine {

void ComponentRegistry::Add(std::string name, std::type_index type, Factory factory) {
  // Copied here because the next line moves `name` away.
  names_[type] = name;
  factories_[std::move(name)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
  auto it = factories_.find(std::string(name));
  if (it == factories_.end()) return nullptr;
  auto c = it->second();
  c->typeName_ = it->first;
  return c;
}

bool ComponentRegistry::Has(std::string_view name) const {
  return factories_.count(std::string(name)) != 0;
}

std::string_view ComponentRegistry::NameOf(const Component& c) const {
  auto it = names_.find(std::type_index(typeid(c)));
  return it == names_.end() ? std::string_view{} : std::string_view(it->second);
}

}  // namespace engine
