#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "game/webservice/PromotePicture.h"

namespace ZOLT::CORE {

/// One game of the promote list.
struct JSONPromoteItem {
  /// Largest picture link followed.
  static constexpr std::size_t kMaxLinkBytes = 2048;

  std::string GameName;
  /// The picture's address: empty, or an http or https link of at most kMaxLinkBytes (a link
  /// that is neither is dropped when the item is read, so the picture is never fetched).
  std::string LinkImage;
  /// Not in the reply: the picture, once cached or downloaded.
  std::shared_ptr<const PromotePicture> ImageData;

  /// Fills the item from one element of "Items"; false (the reply is refused) when the
  /// element is not an object or a member has the wrong type or an overlong GameName.
  bool ReadFrom(const nlohmann::json& element);

  /// An http or https address with a host, no spaces or control bytes, at most kMaxLinkBytes.
  static bool IsAcceptedLink(std::string_view link);
};

}  // namespace ZOLT::CORE
