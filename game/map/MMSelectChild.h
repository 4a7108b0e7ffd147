#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace ZOLT::MARBLE {

class MMMapChild;

/// One row of the row list: its level buttons (three in a full row).
///
/// Scene field: "_lsChild".
class MMSelectChild final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;

  /// Gives the first `count` buttons the levels first, first + 1, ... and sets them up; the
  /// other buttons are hidden.
  void SetLevels(int first, int count);

  std::vector<MMMapChild*> _lsChild;
  std::int32_t _countChild = 0;
};

}  // namespace ZOLT::MARBLE
