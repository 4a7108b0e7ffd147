#include "engine/core/NumberText.h"

#include <charconv>
#include <system_error>
#if !defined(__cpp_lib_to_chars)
#include <fmt/format.h>
#endif

namespace engine {

std::string ShortestText(float value) {
#if defined(__cpp_lib_to_chars)
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
#else
  // libc++ 13 (the browser build's) has no floating-point to_chars; fmt's shortest form has
  // the same digits.
  return fmt::format("{}", value);
#endif
}

}  // namespace engine
