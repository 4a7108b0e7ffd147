#pragma once

#include <map>
#include <string>
#include <string_view>

namespace ZOLT::MARBLE {

/// The data version check of the remote configuration, as a pure function of the fetched
/// texts, so it can be tested and fuzzed without services.
///
/// "stable_version_data" must be a JSON object of platform -> object of application version ->
/// data version, each data version a JSON whole number or a text of one, within int32. Anything
/// else (not JSON, another shape, a version that is not a whole number) means no update and no
/// version table. The running application's entry is matched by its exact key. "link_resources"
/// loses one pair of surrounding double quotes; a value with a lone quote at one end is kept as
/// it is but counts as bad, so it asks for no update either.
struct MMVersionCheck {
  /// Platform name -> application version text -> data version text.
  std::map<std::string, std::map<std::string, std::string>> versionData;
  std::string pathRoot;
  /// A new data file is due: the running version's entry differs from the stored version.
  bool update = false;
  /// Why the values were refused; empty when they were good.
  std::string problem;

  static MMVersionCheck Evaluate(std::string_view stableVersionData, std::string_view linkResources,
                                 std::string_view platform, std::string_view appVersion,
                                 int currentVersion);
};

}  // namespace ZOLT::MARBLE
