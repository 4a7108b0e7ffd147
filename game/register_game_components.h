#pragma once

namespace engine {
class ComponentRegistry;
}

namespace ZOLT::MARBLE {

/// Registers every game component type under its class name.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace ZOLT::MARBLE
