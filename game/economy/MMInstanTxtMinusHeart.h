#pragma once

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

namespace ZOLT::MARBLE {

/// A short-lived label showing a life being taken away.
///
/// Scene field: "_txtMinusHeart" (the label).
class MMInstanTxtMinusHeart final : public engine::Component {
 public:
  static constexpr double kLifetime = 2.0;  // seconds from _Destroytxt to the label's end

  void Bind(engine::Fields& fields) override;

  /// Destroys the label's object kLifetime scaled seconds later.
  void _Destroytxt();

  engine::ui::Text* _txtMinusHeart = nullptr;
};

}  // namespace ZOLT::MARBLE
