#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ZOLT::CORE {

/// Validates a packaged content folder (what ContentPacker writes), as the game would meet it:
/// - config/cipher.json holds both keys; resources/project.json names a built-in start scene;
/// - each of the nine bundle files exists, deciphers, parses and carries its own name, and
///   bundles/ holds nothing else; each scene bundle holds exactly one scene;
/// - the data bundle's three level files parse, every level's map kind and collection exist,
///   every colour code is known, and every map kind's track template is in "resourcemap" and
///   has an MMLevel;
/// - no adventure level would end on its first frame: a TIME_LAW has a time limit above 0, a
///   SCORE_BOSS_LAW a target score above 0, a one-colour law's colour is on the level's tracks,
///   a two-colour law's "NumberTwoMarble" is one of 0 to 3 and its target
///   (MMLawRules::TwoColourTarget) is above 0; every "GameLaw" is a law (0 to 31);
/// - in a scene's map-kind picture list (MMListAllMapKind), every picture is of a map kind of
///   the level files and exists, and every level's map kind has its picture;
/// - every "template" an object of a scene or template names exists, and no scene still holds
///   an "extends" (only scene bundle sources are merged, by the packer);
/// - every scene (built-in and bundled) loads, and every template builds, in a headless engine
///   with the engine's and the game's components and the asset loaders, all bundles added.
class ContentCheck final {
 public:
  ContentCheck() = delete;

  /// One line per problem, each naming the file (bundle, scene, template, level file) and the
  /// fault; empty when the folder is clean. Log output is held back while it runs.
  static std::vector<std::string> Run(const std::filesystem::path& contentDir);
};

}  // namespace ZOLT::CORE
