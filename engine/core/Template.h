#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

/// A parsed template (or scene) document: objects, transforms, components and field values.
/// Instantiating builds fresh objects from it each time; the document itself never changes.
class Template final {
 public:
  Template(std::string name, nlohmann::json document)
      : name_(std::move(name)), document_(std::move(document)) {}

  const std::string& name() const { return name_; }
  const nlohmann::json& document() const { return document_; }

 private:
  std::string name_;
  nlohmann::json document_;
};

}  // namespace engine
