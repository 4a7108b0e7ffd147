#pragma once

#include <vector>

#include "game/webservice/JSONPromoteItem.h"

namespace ZOLT::CORE {

/// The "Data" object of the promote list reply.
struct JSONPromoteListData {
  std::vector<JSONPromoteItem> Items;
};

}  // namespace ZOLT::CORE
