#pragma once

// The game's own built content (the packed, enciphered bundles of build/content), for tests
// that check what the real scenes and templates hold.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/AssetBundle.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/FileBytes.h"
#include "game/content/CipherSettings.h"
#include "game/content/Encrypt.h"
#include "tools/contentlib/ContentPacker.h"

namespace game_test {

/// The built content folder beside the test content.
inline std::filesystem::path GameContent() {
  return std::filesystem::path(TEST_CONTENT_DIR).parent_path() / "content";
}

/// Deciphers every packed bundle and adds it to `engine`'s assets; false (with a test
/// failure) when the content is not built or a bundle cannot be read.
inline bool AddPackedGameBundles(engine::Engine& engine) {
  using namespace ZOLT;
  std::string error;
  const auto keys = CORE::CipherSettings::Load(GameContent() / "config" / "cipher.json", &error);
  if (!keys) {
    ADD_FAILURE() << error << " (build the content target first)";
    return false;
  }
  const auto key = CORE::ContentPacker::FileKeyBytes(keys->fileKey);
  for (const std::string& name : CORE::ContentPacker::BundleNames()) {
    const std::filesystem::path file = GameContent() / CORE::ContentPacker::kBundlesFolder /
                                       CORE::ContentPacker::BundleFileName(keys->nameKey, name);
    auto bytes = engine::ReadFileBytes(file);
    if (!bytes) {
      ADD_FAILURE() << file << " is missing";
      return false;
    }
    UTILS::Encrypt::DecryptBytes(*bytes, key);
    auto bundle = engine::AssetBundle::LoadFromMemory(*bytes, &error);
    if (!bundle) {
      ADD_FAILURE() << name << ": " << error;
      return false;
    }
    engine.assets().AddBundle(std::move(bundle));
  }
  return true;
}

}  // namespace game_test
