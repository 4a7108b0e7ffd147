/*
 * Ties a uniquely named temp folder to an object's lifetime: the constructor creates it and the
 * destructor deletes the tree, ignoring errors so that nothing is thrown.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace engine::test {

/// A fresh folder under the system temp folder, removed with its contents.
class TempDir final {
 public:
  explicit TempDir(const std::string& prefix = "rollamarble-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // A constructor cannot use the fatal gtest macros, which return, so this records a failure and
    // carries on.
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would delete the folder while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace engine::test
