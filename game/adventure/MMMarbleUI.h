#pragma once

#include "engine/core/Component.h"
#include "game/gameplay/UIColor.h"

namespace engine::ui {
class Image;
}

namespace ZOLT::MARBLE {

/// A marble drawn on the UI (the adventure how-to-play panel): its colour picks the picture
/// the chains use for that colour.
///
/// Scene fields: "_color" (a UIColor number, shown when the object wakes), "_image" (the
/// picture; when unset, the object's own Image).
class MMMarbleUI final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void Awake() override;

  UIColor Color() const { return _color; }
  /// Stores the colour and puts its marble picture on the image at once (also while the
  /// object is hidden). A colour without a picture leaves the image as it was.
  void Color(UIColor value);

  engine::ui::Image* _image = nullptr;

 private:
  UIColor _color = UIColor::RED;
};

}  // namespace ZOLT::MARBLE
