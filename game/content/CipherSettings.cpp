/*
 * Reads two key strings from a JSON file and keeps one process-wide copy, filled on first use.
 * Load checks both fields before it returns anything, so a caller gets the complete pair or
 * nothing. Instance turns a failed load into a kept pair of empty strings.
 */
#include "game/content/CipherSettings.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace ZOLT::CORE {
namespace {

// Null until Instance() fills it, and null again after a reset, which also ends the life of any
// reference handed out before.
std::unique_ptr<CipherSettings>& instance() {
  static std::unique_ptr<CipherSettings> settings;
  return settings;
}

}  // namespace

std::optional<CipherSettings> CipherSettings::Load(const std::filesystem::path& file,
                                                   std::string* error) {
  const auto fail = [&](const std::string& reason) -> std::optional<CipherSettings> {
    if (error) {
      *error = reason;
    } else {
      engine::log::Warn("[CipherSettings] - [Load] - {}", reason);
    }
    return std::nullopt;
  };
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return fail("cannot read " + file.string());
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot read " + file.string());
  // With exceptions off, a syntax error gives a discarded value, caught by the next check.
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() || !json.is_object()) {
    return fail(file.string() + " is not a JSON object");
  }
  CipherSettings keys;
  for (const auto& [field, target] :
       {std::pair{"fileKey", &keys.fileKey}, std::pair{"nameKey", &keys.nameKey}}) {
    const auto it = json.find(field);
    // The type test must come before get_ref, which throws on a value that is not a string.
    if (it == json.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
      return fail(file.string() + " lacks a non-empty string \"" + field + "\"");
    }
    *target = it->get<std::string>();
  }
  return keys;
}

const CipherSettings& CipherSettings::Instance() {
  auto& settings = instance();
  if (!settings) {
    // Stored before the file is read, so a failure is remembered too: later calls return the empty
    // keys without another read or warning.
    settings = std::make_unique<CipherSettings>();
    if (!engine::Engine::HasCurrent()) {
      engine::log::Warn("[CipherSettings] - [Instance] - no engine, keys left empty");
    } else {
      const std::filesystem::path file =
          std::filesystem::path(engine::Engine::Current().options().contentDir) / "config" /
          "cipher.json";
      if (auto loaded = Load(file)) *settings = std::move(*loaded);
    }
  }
  return *settings;
}

void CipherSettings::ResetInstanceForTests() {
  instance().reset();
}

}  // namespace ZOLT::CORE
