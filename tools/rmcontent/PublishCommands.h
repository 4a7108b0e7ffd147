#pragma once

#include <span>
#include <string>
#include <string_view>

#include "tools/rmcontent/Command.h"

namespace rmcontent {

/// The usage texts of publish's options.
std::span<const std::string_view> PublishOptions();

/// publish --bundles DIR --out ROOT [...]: writes the content folder that rmserver serves
/// (docs/CONTENT_SERVER.md): the eight scene and map bundles of DIR and their stamps, the data
/// bundle under its data version, picture packs made from numbered PNG files with their stamps
/// and counts, the remote configuration and the web service's settings with promote pictures.
/// Files whose bytes did not change are left alone, files of an earlier publish that this one
/// does not make are removed, and every file is written through a temporary and a rename.
/// Prints one line per file changed and a summary.
bool RunPublish(const Context& context, std::span<const std::string> args, std::string& error);

}  // namespace rmcontent
