#include "game/effects/MMShaderMarble.h"

namespace ZOLT::MARBLE {

void MMShaderMarble::Shine(float) {}

void MMShaderMarble::InnerOutline() {}

void MMShaderMarble::Fade() {}

void MMShaderMarble::Ghost() {}

}  // namespace ZOLT::MARBLE
