#include "inputs.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string_view>
#include <utility>

namespace sorn::cli {
namespace {

std::string Join(const std::string& folder, const std::string& entry) {
  if (!folder.empty() && folder.back() == '/') return folder + entry;
  return folder + "/" + entry;
}

Input Named(std::string path) { return Input{std::move(path), false, true, true, "", ""}; }

Input Walked(std::string path, bool follow) {
  return Input{std::move(path), false, false, follow, "", ""};
}

Input Failed(std::string path, std::string error) {
  Input in = Walked(std::move(path), false);
  in.error = std::move(error);
  return in;
}

class Walker {
 public:
  Walker(const WalkOptions& options, std::vector<Input>* out) : options_(options), out_(out) {}

  void Walk(const std::string& folder, const struct stat& st) {
    const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
    if (!open_.insert(id).second) {
      Input in = Walked(folder, false);
      in.skipped = "symbolic link loop, not followed";
      out_->push_back(std::move(in));
      return;
    }
    std::vector<std::string> names;
    std::string error;
    if (!List(folder, &names, &error)) {
      out_->push_back(Failed(folder, error));
    } else {
      for (const std::string& name : names) Visit(Join(folder, name));
    }
    open_.erase(id);
  }

 private:
  void Visit(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
      out_->push_back(Failed(path, std::strerror(errno)));
      return;
    }
    if (S_ISLNK(st.st_mode)) {
      if (!options_.follow_links || ::stat(path.c_str(), &st) != 0) {
        // Not followed, or dangling: the entry reports itself as a link.
        out_->push_back(Walked(path, false));
        return;
      }
    }
    if (S_ISDIR(st.st_mode)) {
      Walk(path, st);
      return;
    }
    out_->push_back(Walked(path, options_.follow_links));
  }

  static bool List(const std::string& folder, std::vector<std::string>* names,
                   std::string* error) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
      *error = std::strerror(errno);
      return false;
    }
    errno = 0;
    while (const struct dirent* e = ::readdir(dir)) {
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
        names->emplace_back(e->d_name);
      }
      errno = 0;
    }
    const int err = errno;
    ::closedir(dir);
    if (err != 0) {
      *error = std::strerror(err);
      return false;
    }
    std::sort(names->begin(), names->end());
    return true;
  }

  const WalkOptions& options_;
  std::vector<Input>* out_;
  std::set<std::pair<dev_t, ino_t>> open_;  // folders on the current path
};

}  // namespace

void AddInputs(std::string name, const WalkOptions& options, std::vector<Input>* out) {
  if (name == "-") {
    Input in = Named(std::move(name));
    in.is_stdin = true;
    out->push_back(std::move(in));
    return;
  }
  struct stat st;
  if (options.recursive && ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    Walker(options, out).Walk(name, st);
    return;
  }
  out->push_back(Named(std::move(name)));
}

bool ReadNameList(const std::string& list, bool nul, std::vector<std::string>* names,
                  std::string* error) {
  const bool from_stdin = list == "-";
  const int fd = from_stdin ? STDIN_FILENO : ::open(list.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  // A list in a regular file is read in one go; a stream in 64 KiB steps.
  constexpr size_t kStep = size_t{1} << 16;
  std::string text;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    text.reserve(static_cast<size_t>(std::min<off_t>(st.st_size, off_t{1} << 30)) + kStep);
  }
  bool ok = true;
  for (;;) {
    const size_t have = text.size();
    const size_t room = std::max(text.capacity() - have, kStep);
    text.resize(have + room);
    const ssize_t r = ::read(fd, text.data() + have, room);
    text.resize(have + static_cast<size_t>(std::max<ssize_t>(r, 0)));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      *error = std::strerror(errno);
      ok = false;
    }
    if (r <= 0) break;
  }
  if (!from_stdin) ::close(fd);
  if (!ok) return false;
  const char sep = nul ? '\0' : '\n';
  names->reserve(names->size() + static_cast<size_t>(std::count(text.begin(), text.end(), sep)) + 1);
  const std::string_view all(text);
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find(sep, start);
    if (end == std::string_view::npos) end = all.size();
    if (end > start) names->emplace_back(all.substr(start, end - start));
    start = end + 1;
  }
  return true;
}

}  // namespace sorn::cli
