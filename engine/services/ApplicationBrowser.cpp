#include "engine/services/Application.h"

// web/library.js
extern "C" int rollamarble_open_url(const char* url);
extern "C" int rollamarble_online();

namespace engine {

// The opener's command was checked by UrlOpenerCommand; its last word is the address.
bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  return rollamarble_open_url(argv.back().c_str()) != 0;
}

bool HasNetworkInterfaceUp() {
  return rollamarble_online() != 0;
}

bool CopiesPackagedFiles() {
  return false;
}

}  // namespace engine
