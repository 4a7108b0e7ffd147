#include "game/gameplay/MMUtils.h"

#include <algorithm>
#include <optional>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace ZOLT::MARBLE {

namespace {
constexpr float kSideMargin = 5.0f;
constexpr float kTopMargin = 4.0f;

/// World x and y of the screen's top-right corner at depth 0, when a main camera exists.
std::optional<engine::Vec2> ScreenTopRight() {
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return std::nullopt;
  const engine::Vec3 corner =
      camera->ScreenToWorldPoint(engine::Vec3(static_cast<float>(engine::Screen::width()),
                                              static_cast<float>(engine::Screen::height()), 0.0f));
  return engine::Vec2(corner.x, corner.y);
}
}  // namespace

int MMUtils::CalcuComboScore(int explosionTime, int marbleCount) {
  return marbleCount * 10 + explosionTime * 50 - 50;
}

int MMUtils::CalcuChainScore(int chainTime, int marbleCount) {
  return (chainTime + marbleCount) * 10 + 30;
}

engine::Vec3 MMUtils::PositionCreateLbl(engine::Vec3 p, engine::Vec2 topRight) {
  // min before max: on a screen narrower than the margins the label stays at the left margin.
  const float x = std::max(kSideMargin - topRight.x, std::min(p.x, topRight.x - kSideMargin));
  return {x, std::min(p.y, topRight.y - kTopMargin), 0.0f};
}

engine::Vec3 MMUtils::PositionCreateLblScore(engine::Vec3 p, engine::Vec2 topRight) {
  return {p.x, std::min(p.y, topRight.y - kTopMargin), 0.0f};
}

engine::Vec3 MMUtils::PositionCreateLbl(engine::Vec3 p) {
  const auto topRight = ScreenTopRight();
  return topRight ? PositionCreateLbl(p, *topRight) : engine::Vec3(p.x, p.y, 0.0f);
}

engine::Vec3 MMUtils::PositionCreateLblScore(engine::Vec3 p) {
  const auto topRight = ScreenTopRight();
  return topRight ? PositionCreateLblScore(p, *topRight) : engine::Vec3(p.x, p.y, 0.0f);
}

}  // namespace ZOLT::MARBLE
