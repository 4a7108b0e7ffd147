#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Sprite;
}

namespace ZOLT::MARBLE {

/// The map-kind pictures of the map screens, indexed by map-kind number, set with the scene
/// on the object tagged "MapKind".
class MMListAllMapKind final : public engine::Component {
 public:
  static constexpr const char* kTag = "MapKind";

  /// The list on the active object tagged "MapKind"; null when there is none.
  static MMListAllMapKind* FindTagged();

  void Bind(engine::Fields& fields) override;

  /// Entry `number` of the list; null when `number` is negative or not below its length.
  std::shared_ptr<engine::Sprite> GetMapKind(int number) const;
  const std::vector<std::shared_ptr<engine::Sprite>>& AllMapKind() const { return _allMapKind; }

 private:
  std::vector<std::shared_ptr<engine::Sprite>> _allMapKind;
};

}  // namespace ZOLT::MARBLE
