#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

namespace {
int screenWidth = 540;
int screenHeight = 960;
}  // namespace

int Screen::width() {
  return screenWidth;
}
int Screen::height() {
  return screenHeight;
}

void Screen::SetSize(int width, int height) {
  screenWidth = std::max(width, 1);
  screenHeight = std::max(height, 1);
}

}  // namespace engine
