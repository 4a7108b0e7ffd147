#pragma once

#include <string_view>

#include "game/economy/MMRewards.h"

namespace ZOLT::MARBLE {

/// The five wheels of the lucky spin: which draw lands on which segment, the animator
/// parameter that brings a wheel to rest there, and the prize. Wheel numbers are 1..5; any
/// other number reads as wheel 5, as the panel does.
namespace MMSpinTable {

/// Draws are whole numbers 0..359.
inline constexpr int kDrawCount = 360;
inline constexpr int kWheelCount = 5;

struct Segment {
  int first;  // range of draws, both ends included
  int last;
  int stop;  // stop value: the segment's size in degrees on most wheels
  MMRewards::Kind kind;
  int amount;
};

/// A wheel's segments in draw order (also clockwise order on its art).
const Segment (&Segments(int wheel))[5];

/// The stop value of draw `a` (0..359) on `wheel`.
int StopValue(int wheel, int a);

/// The animator parameter `_SpinAnim` sets for stop value `stop` on `wheel`.
std::string_view Parameter(int wheel, int stop);

/// The prize of stop value `stop` on `wheel`; amount 0 when no segment has that stop value.
struct Prize {
  MMRewards::Kind kind;
  int amount;
};
Prize PrizeOf(int wheel, int stop);

/// The eight bool parameters every wheel's animator declares, and its idle state.
inline constexpr std::string_view kParameters[] = {"Spin15",    "Spin105", "Spin75",    "Spin120",
                                                   "Spin120_2", "Spin45",  "Spin105_2", "Spin75_2"};
inline constexpr std::string_view kIdleState = "Spin_spin_idle";

}  // namespace MMSpinTable

}  // namespace ZOLT::MARBLE
