/*
 * Turns request patterns into query text and makes network text fit for the log. FormatQuery scans
 * a pattern once and encodes each value as it is inserted, so braces inside a value are never
 * taken for placeholders.
 */
#include "game/webservice/WebServiceName.h"

#include <vector>

#include "engine/net/UrlEncoding.h"

namespace ZOLT::CORE {

std::string WebServiceName::PercentEncode(std::string_view value) {
  return engine::PercentEncode(value);
}

std::string WebServiceName::Printable(std::string_view text) {
  constexpr std::size_t kShown = 64;
  std::string out(text.substr(0, kShown));
  // Bytes from 0x80 up pass unchanged, so the cut at 64 bytes can split a multi-byte character.
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  if (text.size() > kShown) out += "...";
  return out;
}

std::string WebServiceName::FormatQuery(std::string_view pattern,
                                        std::initializer_list<std::string_view> values) {
  const std::vector<std::string_view> args(values);
  std::string out;
  std::size_t i = 0;
  while (i < pattern.size()) {
    if (pattern[i] == '{') {
      const std::size_t close = pattern.find('}', i);
      std::size_t index = 0;
      bool digits = close != std::string_view::npos && close > i + 1;
      for (std::size_t k = i + 1; digits && k < close; ++k) {
        if (pattern[k] < '0' || pattern[k] > '9')
          digits = false;
        else
          index = index * 10 + static_cast<std::size_t>(pattern[k] - '0');
      }
      // "{1}" with two values takes the second; "{}", "{x}" or "{2}" falls through and is copied
      // character by character.
      if (digits && index < args.size()) {
        out += PercentEncode(args[index]);
        i = close + 1;
        continue;
      }
    }
    out.push_back(pattern[i++]);
  }
  return out;
}

}  // namespace ZOLT::CORE
