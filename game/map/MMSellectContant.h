#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace ZOLT::MARBLE {

class MMButtonMap;

/// One page of the page list: its ten level buttons.
///
/// Scene field: "_listButtonMapClassic".
class MMSellectContant final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;

  std::vector<MMButtonMap*> _listButtonMapClassic;
};

}  // namespace ZOLT::MARBLE
