#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

namespace ZOLT::MARBLE {

/// The tutorial scene's title label: "Destroy Tutorial" for kind 1, else "Boom Tutorial".
///
/// Scene field: "_lblTutorial".
class MMUIHubTutorial final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  /// Reads the tutorial kind.
  void Awake() override;
  /// Shows the title.
  void Start() override;

  engine::ui::Text* _lblTutorial = nullptr;
  std::int32_t _flagTutorial = 0;
};

}  // namespace ZOLT::MARBLE
