/*
 * Stores a marble record and paints the object's renderer in its colour; the record is kept first,
 * so Data() is current even when no picture could be set.
 */
#include "game/gameplay/MMMarbleSprite.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/MMResouces.h"
#include "game/gameplay/UIConvert.h"

namespace ZOLT::MARBLE {

void MMMarbleSprite::Data(const MARMarble& value) {
  _data = value;
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  const MMResouces* resources = MMResouces::Instance();
  if (!renderer || !resources) return;
  if (auto sprite = resources->GetUIMarble(UIConvert::ConvertColor(value.ColorIndex()))) {
    renderer->SetSprite(std::move(sprite));
  }
}

}  // namespace ZOLT::MARBLE
