#pragma once

#include <string>

namespace engine {

/// The shortest text that reads back as `value` ("60.5", "0.1", "1e-07"), as std::to_chars
/// writes it. The browser build's fmt writes the same digits but keeps fixed notation for
/// exponents from -4 to 15 where to_chars may find an exponent shorter (1e+10, 1e-04).
std::string ShortestText(float value);

}  // namespace engine
