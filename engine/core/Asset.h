#pragma once

#include <string>

#include "engine/core/AssetKind.h"

namespace engine {

/// Base of assets made from bundle or resource bytes (sprites, clips, fonts, text).
/// Each concrete type names its kind in `static constexpr AssetKind kKind` and registers a
/// factory with the asset database.
class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 private:
  std::string name_;
};

/// A text asset (level files, configuration).
class TextAsset final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Text;
  explicit TextAsset(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace engine
