#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

/// The JSON summary a run writes at exit (--report): frames, the active scene, and sections
/// that subsystems fill in as they go.
class Report final {
 public:
  /// The named section, created empty on first use.
  nlohmann::json& Section(std::string_view name) { return doc_[std::string(name)]; }
  void Set(std::string_view key, nlohmann::json value) {
    doc_[std::string(key)] = std::move(value);
  }
  const nlohmann::json& document() const { return doc_; }
  /// Writes the report; false (and a log line) when the file cannot be written.
  bool WriteTo(const std::string& path) const;

 private:
  nlohmann::json doc_ = nlohmann::json::object();
};

}  // namespace engine
