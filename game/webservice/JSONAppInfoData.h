#pragma once

namespace ZOLT::CORE {

/// The "Data" object of the app information reply; the game reads none of its members, only
/// whether it is there.
struct JSONAppInfoData {};

}  // namespace ZOLT::CORE
