#pragma once

#include <string>

namespace engine {

/// The shortest text that reads back as `value` ("60.5", "0.1", "1e+20"), as std::to_chars
/// writes it.
std::string ShortestText(float value);

}  // namespace engine
