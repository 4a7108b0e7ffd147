#include "engine/core/Report.h"

#include <fstream>

#include "engine/core/Log.h"

namespace engine {

bool Report::WriteTo(const std::string& path) const {
  std::ofstream out(path, std::ios::trunc);
  if (!out) {
    log::Error("cannot write the report to '{}'", path);
    return false;
  }
  out << doc_.dump(2) << '\n';
  return static_cast<bool>(out);
}

}  // namespace engine
