// libFuzzer target for the remote configuration as the game reads it: the server's reply is
// parsed into text values, and the data version check runs on what it holds. Any reply must be
// read or refused, never crash; the check must keep its promises whatever the values are.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/services/HttpRemoteConfig.h"
#include "game/services/MMVersionCheck.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

constexpr std::string_view kApp = "1.2.2";
constexpr int kStored = 1;

void CheckVersionCheck(std::string_view stable, std::string_view link) {
  using ZOLT::MARBLE::MMVersionCheck;
  const MMVersionCheck check = MMVersionCheck::Evaluate(stable, link, "android", kApp, kStored);
  // A refused value never asks for an update.
  Check(check.problem.empty() || !check.update);
  // The link loses one pair of quotes at most.
  const bool quoted = link.size() >= 2 && link.front() == '"' && link.back() == '"';
  Check(check.pathRoot == (quoted ? link.substr(1, link.size() - 2) : link));
  // Every kept data version is the text of a whole number; an update needs our exact entry.
  for (const auto& [platform, versions] : check.versionData) {
    for (const auto& [app, data] : versions) {
      int n = 0;
      const auto [end, ec] = std::from_chars(data.data(), data.data() + data.size(), n);
      Check(ec == std::errc() && end == data.data() + data.size());
    }
  }
  if (check.update) {
    const std::string& data = check.versionData.at("android").at(std::string(kApp));
    Check(data != std::to_string(kStored));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (const auto values = engine::HttpRemoteConfig::ParseValues(text)) {
    const auto value = [&values](const char* key) {
      const auto it = values->find(key);
      return it != values->end() ? std::string_view(it->second) : std::string_view();
    };
    CheckVersionCheck(value("stable_version_data"), value("link_resources"));
  }
  // The raw text as either value, as a server that sends a value in a broken form would.
  CheckVersionCheck(text, text);
  return 0;
}
