/*
 * Opens the configured social page when its button is pressed.
 */
#include "game/menu/MMFacebook.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/services/Application.h"
#include "game/menu/GameLinks.h"
#include "game/menu/PanelWiring.h"

namespace ZOLT::MARBLE {

void MMFacebook::Bind(engine::Fields& f) {
  f("_btnSocial", _btnSocial);
}

void MMFacebook::Awake() {
  panel::BindButton(_btnSocial, [this] { _Facebook(); });
}

std::string MMFacebook::Address() const {
  return GameLinks::Read(engine().options().contentDir).socialPage;
}

void MMFacebook::_Facebook() {
  // The links are read at each press rather than kept. An empty address or a missing Application
  // makes the press do nothing.
  const std::string address = Address();
  engine::Application* app = engine::Application::Current();
  if (!address.empty() && app != nullptr) app->OpenURL(address);
}

}  // namespace ZOLT::MARBLE
