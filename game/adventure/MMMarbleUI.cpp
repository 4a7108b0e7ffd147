#include "game/adventure/MMMarbleUI.h"

#include <cctype>
#include <string>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/data/MMResouces.h"
#include "game/gameplay/UIConvert.h"

namespace ZOLT::MARBLE {

void MMMarbleUI::Bind(engine::Fields& f) {
  f("_color", _color);
  f("_image", _image);
}

void MMMarbleUI::Awake() {
  Color(_color);
}

void MMMarbleUI::Color(UIColor value) {
  _color = value;
  if (_image == nullptr) _image = gameObject().GetComponent<engine::ui::Image>();
  if (_image == nullptr) return;
  // The kept marble list first, so the panel shows what the chains show; without it (a scene
  // opened on its own) the picture of the same name.
  std::shared_ptr<engine::Sprite> sprite;
  if (const MMResouces* resources = MMResouces::Instance()) sprite = resources->GetUIMarble(value);
  if (sprite == nullptr) {
    std::string name = "marble_" + UIConvert::ConvertColorString(value);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    sprite = engine().assets().Load<engine::Sprite>(name);
    if (sprite == nullptr) {
      engine::log::Warn("[MMMarbleUI] - [Color] - no picture '{}' for '{}'", name,
                        gameObject().name());
      return;
    }
  }
  _image->SetSprite(std::move(sprite));
}

}  // namespace ZOLT::MARBLE
