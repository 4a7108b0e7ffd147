#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Facts about the machine: a stable identifier of this install, the model and the system.
class Device final {
 public:
  /// `dataDir` is the persistent data folder; empty keeps the identifier in memory only.
  explicit Device(std::string dataDir);

  /// A random UUID (version 4) made once per install and kept in "<data>/device_id"; read
  /// back on later runs, and made anew when the file is missing, unreadable or not a UUID.
  const std::string& uniqueIdentifier();
  /// The machine's hardware name ("x86_64", "aarch64").
  std::string model() const;
  /// The system's name and release ("Linux 6.1.0-13-amd64").
  std::string operatingSystem() const;
  /// The machine's network name.
  std::string name() const;

  /// A new random UUID in lower-case canonical form.
  static std::string NewUuidV4();
  /// Canonical 8-4-4-4-12 hexadecimal form.
  static bool IsUuid(std::string_view text);

 private:
  std::string dataDir_;
  std::string id_;
};

}  // namespace engine
