#pragma once

#include "engine/core/Component.h"

namespace ZOLT::MARBLE {

/// Shows or hides its own scene object (bound to buttons).
class MMActivitiPanel final : public engine::Component {
 public:
  void _On();
  void _Off();
};

}  // namespace ZOLT::MARBLE
