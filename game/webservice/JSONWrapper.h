#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace ZOLT::CORE {

/// The members every web service reply carries. A reply comes from the network, so what the
/// game keeps of it is bounded: a reply is refused whole when it breaks a limit below.
struct JSONWrapper {
  /// Largest reply body read at all.
  static constexpr std::size_t kMaxReplyBytes = 64 * 1024;
  /// Largest Token, GameName or DevName (they go back out in the next query).
  static constexpr std::size_t kMaxTextBytes = 256;

  std::int32_t Result = 0;
  std::int32_t Code = 0;
  std::string Token;
  std::string GameName;
  std::string DevName;

  /// Fills the members from a reply object. Absent members (and null ones) keep their
  /// defaults; false when one has the wrong type, a number outside int32 or an overlong text.
  bool ReadFrom(const nlohmann::json& reply);

  /// The reply text as a JSON object; null (a discarded value) when the text is longer than
  /// kMaxReplyBytes or not a JSON object.
  static nlohmann::json ParseObject(std::string_view text);
  /// Reads member `name` of `object` as text of at most `maxBytes` into `out`; an absent or
  /// null member leaves `out` as it is. False for another type or a longer text.
  static bool ReadText(const nlohmann::json& object, const char* name, std::size_t maxBytes,
                       std::string& out);
};

}  // namespace ZOLT::CORE
