#include "atomic_file.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace sorn::packtool {

namespace fs = std::filesystem;

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  const fs::path target(path);
  std::error_code ec;
  if (fs::is_directory(target, ec)) {
    *error = path + ": is a folder";
    return false;
  }
  std::random_device random;
  fs::path temp;
  for (int attempt = 0;; ++attempt) {
    temp = target;
    temp += ".tmp" + std::to_string(random() % 1000000000u);
    if (!fs::exists(temp, ec)) break;
    if (attempt > 100) {
      *error = path + ": cannot find a free temporary name";
      return false;
    }
  }
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) {
      *error = temp.string() + ": cannot create the file";
      return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      fs::remove(temp, ec);
      *error = temp.string() + ": write failed";
      return false;
    }
  }
  fs::rename(temp, target, ec);
  if (ec) {
    *error = path + ": cannot replace the file: " + ec.message();
    std::error_code ignored;
    fs::remove(temp, ignored);
    return false;
  }
  return true;
}

bool ReadWholeFile(const std::string& path, std::string* bytes) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return false;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return false;
  *bytes = s.str();
  return true;
}

}  // namespace sorn::packtool
