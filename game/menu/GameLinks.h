#pragma once

#include <string>

namespace ZOLT::MARBLE {

/// The addresses the menus open, a setting of the content ("<content>/config/links.json").
struct GameLinks {
  std::string storeHost = "https://apps.store.example";
  std::string applicationId = "com.quillo.rollamarble";
  std::string socialPage;

  /// The file's values over the defaults; the defaults when it is missing or not an object.
  static GameLinks Read(const std::string& contentDir);
  /// The store's page of the game: <storeHost>/store/apps/details?id=<application id>.
  std::string StorePage() const;
};

}  // namespace ZOLT::MARBLE
