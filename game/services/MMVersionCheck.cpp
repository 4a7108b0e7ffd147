/*
 * Checks two fetched texts and decides whether the stored data version is out of date. The link is
 * unquoted first, then the whole JSON document is walked, so a bad entry for another platform
 * refuses it too. The table is built in a local and moved into the result only at the end, which
 * leaves versionData empty after a refusal. A bad link does not stop the walk: the table is still
 * filled, but the recorded problem holds update at false.
 */
#include "game/services/MMVersionCheck.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace ZOLT::MARBLE {

namespace {

/// A data version: a JSON whole number, or a text holding only one, within int32.
std::optional<int> VersionNumber(const nlohmann::json& value) {
  std::int64_t n = 0;
  if (value.is_number_integer()) {
    // Clamping to 2^62 comes before the cast because 2^64 - 1 would otherwise turn into -1 and
    // pass the int32 range check below.
    n = value.is_number_unsigned() ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                         value.get<std::uint64_t>(), std::uint64_t{1} << 62))
                                   : value.get<std::int64_t>();
  } else if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars stops at the first character it can't use, so "12a" yields 12 with end short of
    // the text's end. It takes no leading space or plus sign either, while "-3" passes.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(n);
}

}  // namespace

MMVersionCheck MMVersionCheck::Evaluate(std::string_view stableVersionData,
                                        std::string_view linkResources, std::string_view platform,
                                        std::string_view appVersion, int currentVersion) {
  MMVersionCheck check;

  check.pathRoot = std::string(linkResources);
  const bool opens = !linkResources.empty() && linkResources.front() == '"';
  const bool closes = !linkResources.empty() && linkResources.back() == '"';
  // A text of one lone quote both opens and closes; the size test sends it to the problem branch.
  if (opens && closes && linkResources.size() >= 2) {
    check.pathRoot = std::string(linkResources.substr(1, linkResources.size() - 2));
  } else if (opens || closes) {
    check.problem = "link_resources has a lone double quote";
  }

  // With exceptions off, malformed text gives a discarded value, which the object test below
  // rejects.
  const nlohmann::json doc = nlohmann::json::parse(stableVersionData, nullptr, false);
  if (!doc.is_object()) {
    check.problem = "stable_version_data is not a JSON object";
    return check;
  }
  std::map<std::string, std::map<std::string, std::string>> table;
  std::optional<int> wanted;
  for (const auto& [platformName, versions] : doc.items()) {
    if (!versions.is_object()) {
      check.problem = "stable_version_data: '" + platformName + "' is not an object";
      return check;
    }
    auto& row = table[platformName];
    for (const auto& [app, data] : versions.items()) {
      const std::optional<int> number = VersionNumber(data);
      if (!number) {
        check.problem = "stable_version_data: the data version of " + platformName + " " + app +
                        " is not a whole number";
        return check;
      }
      // Writing the parsed number back normalises the text: "007" is stored as "7".
      row[app] = std::to_string(*number);
      if (platformName == platform && app == appVersion) wanted = number;
    }
  }
  check.versionData = std::move(table);
  // Any difference counts, so a wanted 3 against a current 5 also asks for an update.
  check.update = check.problem.empty() && wanted && *wanted != currentVersion;
  return check;
}

}  // namespace ZOLT::MARBLE
