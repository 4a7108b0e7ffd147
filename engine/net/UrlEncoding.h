#pragma once

#include <string>
#include <string_view>

namespace engine {

/// `value` percent-encoded for a URL's path segment or query value: every byte but the
/// unreserved ones (letters, digits, '-', '.', '_', '~') as %XX in upper-case hexadecimal.
std::string PercentEncode(std::string_view value);

}  // namespace engine
