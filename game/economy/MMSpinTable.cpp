/*
 * Holds the wheels as constant data and answers three lookups on it. A spin goes from draw to stop
 * value with StopValue; that stop value and the wheel then select the animator parameter and,
 * separately, the prize. Both later lookups rely on a stop value occurring only once per wheel.
 */
#include "game/economy/MMSpinTable.h"

namespace ZOLT::MARBLE::MMSpinTable {

namespace {

using K = MMRewards::Kind;

// Wheel 2's last segment keeps the stop value 45 of its animation although it covers 74
// draws; its art gives it the 75 degrees left over.
constexpr Segment kWheels[kWheelCount][5] = {
    {{0, 15, 15, K::Boom, 5},
     {16, 120, 105, K::Life, 1},
     {121, 195, 75, K::Destroy, 1},
     {196, 315, 120, K::Gold, 100},
     {316, 359, 45, K::Gold, 300}},
    {{0, 15, 15, K::Boom, 5},
     {16, 90, 75, K::Gold, 400},
     {91, 180, 90, K::Destroy, 2},
     {181, 285, 105, K::Gold, 100},
     {286, 359, 45, K::Life, 1}},
    {{0, 29, 30, K::Destroy, 5},
     {30, 134, 105, K::Gold, 200},
     {135, 209, 75, K::Life, 2},
     {210, 269, 60, K::Boom, 1},
     {270, 359, 90, K::Gold, 400}},
    {{0, 29, 30, K::Destroy, 5},
     {30, 149, 120, K::Gold, 200},
     {150, 194, 45, K::Boom, 1},
     {195, 284, 90, K::Life, 1},
     {285, 359, 75, K::Gold, 400}},
    {{0, 15, 15, K::Boom, 10},
     {16, 120, 105, K::Gold, 200},
     {121, 195, 75, K::Life, 3},
     {196, 240, 45, K::Destroy, 2},
     {241, 359, 120, K::Life, 1}},
};

// Turns wheels 1..4 into rows 0..3 and anything else, such as 0 or 6, into row 4, which is wheel
// 5.
int Index(int wheel) {
  return wheel >= 1 && wheel <= 4 ? wheel - 1 : 4;
}

}  // namespace

const Segment (&Segments(int wheel))[5] {
  return kWheels[Index(wheel)];
}

int StopValue(int wheel, int a) {
  for (const Segment& s : Segments(wheel)) {
    // Both ends count, and each row set covers 0..359 without gaps, so only a draw outside that
    // range falls through.
    if (a >= s.first && a <= s.last) return s.stop;
  }
  // Out of the draw range: the last segment, as the table's open-ended last row reads.
  return Segments(wheel)[4].stop;
}

// The parameter's name need not contain the stop value: on wheel 2, stop 90 raises "Spin75" and
// stop 75 raises "Spin105". The last return of each case serves the wheel's remaining stop value
// and also unknown ones. A changed stop in kWheels needs the same change here.
std::string_view Parameter(int wheel, int r) {
  switch (wheel) {
    case 1:
      if (r == 105) return "Spin105";
      if (r == 75) return "Spin75";
      if (r == 15) return "Spin15";
      if (r == 120) return "Spin120";
      return "Spin45";
    case 2:
      if (r == 90) return "Spin75";
      if (r == 75) return "Spin105";
      if (r == 15) return "Spin15";
      if (r == 105) return "Spin120";
      return "Spin45";
    case 3:
      if (r == 105) return "Spin105_2";
      if (r == 75) return "Spin75_2";
      if (r == 30) return "Spin15";
      if (r == 60) return "Spin120";
      return "Spin45";
    case 4:
      if (r == 120) return "Spin105_2";
      if (r == 45) return "Spin75_2";
      if (r == 30) return "Spin15";
      if (r == 90) return "Spin120";
      return "Spin45";
    default:
      if (r == 105) return "Spin105";
      if (r == 75) return "Spin75";
      if (r == 15) return "Spin15";
      if (r == 45) return "Spin120_2";
      return "Spin45";
  }
}

Prize PrizeOf(int wheel, int stop) {
  for (const Segment& s : Segments(wheel)) {
    if (s.stop == stop) return {s.kind, s.amount};
  }
  return {K::Gold, 0};
}

}  // namespace ZOLT::MARBLE::MMSpinTable
