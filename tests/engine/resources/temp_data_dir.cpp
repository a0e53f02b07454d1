/*
 * Claims a new directory for a test's data files, fills it on request and deletes it on
 * destruction.
 */
#include "tests/engine/resources/temp_data_dir.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine::testing {

TempDataDir::TempDataDir() {
  std::random_device entropy;
  for (int attempt = 0; attempt < 16; ++attempt) {
    auto candidate = std::filesystem::temp_directory_path() / ("shuriken-data-" + std::to_string(entropy()));
    // Returns false if the folder already exists, so another run's folder is not taken over and
    // the loop draws a new number.
    if (std::filesystem::create_directory(candidate)) {
      _path = std::move(candidate);
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary data folder");
}

TempDataDir::~TempDataDir() {
  std::error_code ignored;
  // The error_code overload reports failure without throwing; an exception leaving a destructor
  // would end the program.
  std::filesystem::remove_all(_path, ignored);
}

std::filesystem::path TempDataDir::Write(const std::filesystem::path& relative, std::string_view text) const {
  auto file = _path / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file;
}

}  // namespace engine::testing
