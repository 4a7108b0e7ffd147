#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace ZOLT::MARBLE {

/// Opens the game's page on a social site in the system browser (the address is
/// "socialPage" of "<content>/config/links.json").
///
/// Scene fields: "_btnSocial" (bound to _Facebook).
class MMFacebook final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void Awake() override;
  void _Facebook();

  std::string Address() const;

  engine::GameObject* _btnSocial = nullptr;
};

}  // namespace ZOLT::MARBLE
