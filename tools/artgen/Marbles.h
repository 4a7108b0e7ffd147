// Glossy marble drawing shared by the marble sprites, the rolling frames and the colour icons.
#pragma once

#include <string>
#include <vector>

#include "tools/artgen/Svg.h"

namespace artgen {

enum class Emblem { None, Boom, Destroy, Question };

struct MarbleStyle {
  std::string name;  // lower-case colour name used in file names ("red", "unicolor")
  Rgb light, base, dark;
  Rgb band;  // colour of the rolling bands
  double bandOpacity = 0.42;
  double bandPeriod = 90.0;  // degrees of longitude between band starts (divides kLoopTurn)
  double bandWidth = 38.0;   // degrees
  std::vector<Rgb> rainbow;  // when set, bands cycle through these colours at full strength
  Emblem emblem = Emblem::None;
};

/// The eleven marble looks in the order of the level-data colour values 0..10.
const std::vector<MarbleStyle>& MarbleStyles();

/// Frames in one rolling loop.
constexpr int kRollFrames = 8;
/// Degrees the ball turns over one loop; every band period divides it so the loop is seamless.
constexpr double kLoopTurn = 90.0;

/// Draws one marble of radius r centred at (cx, cy); `frame` 0..kRollFrames-1 turns the surface
/// toward +x.
void DrawMarble(SvgDoc& doc, const MarbleStyle& style, int frame, double cx, double cy, double r);

}  // namespace artgen
