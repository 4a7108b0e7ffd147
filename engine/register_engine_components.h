#pragma once

namespace engine {

class ComponentRegistry;

/// Registers the engine's own component types.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
