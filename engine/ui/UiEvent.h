#pragma once

#include "engine/core/Event.h"

namespace engine::ui {

/// A list of handlers called in the order they were added (a button's onClick).
using UiEvent = Event<>;

}  // namespace engine::ui
