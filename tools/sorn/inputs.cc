#include "inputs.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

namespace sorn::cli {
namespace {

std::string Join(std::string_view folder, std::string_view entry) {
  std::string path(folder);
  if (path.empty() || path.back() != '/') path += '/';
  path += entry;
  return path;
}

Input Walked(std::string_view path, bool follow) {
  Input in;
  in.path = path;
  in.named = false;
  in.follow = follow;
  return in;
}

// Reads all of `fd`: in one read of its size for a regular file, else in
// 64 KiB steps. False with `*error` set on a read error.
bool ReadAll(int fd, std::string* text, std::string* error) {
  constexpr size_t kStep = size_t{1} << 16;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    text->reserve(static_cast<size_t>(std::min<off_t>(st.st_size, off_t{1} << 30)) + kStep);
  }
  for (;;) {
    const size_t have = text->size();
    const size_t room = std::max(text->capacity() - have, kStep);
    text->resize(have + room);
    const ssize_t r = ::read(fd, text->data() + have, room);
    text->resize(have + static_cast<size_t>(std::max<ssize_t>(r, 0)));
    if (r > 0) continue;
    if (r == 0) return true;
    if (errno != EINTR) {
      *error = std::strerror(errno);
      return false;
    }
  }
}

}  // namespace

class Walker {
 public:
  Walker(const WalkOptions& options, InputList* list) : options_(options), list_(list) {}

  void Walk(std::string_view folder, const struct stat& st) {
    const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
    if (!open_.insert(id).second) {
      Input in = Walked(folder, false);
      in.skipped = "symbolic link loop, not followed";
      list_->items_.push_back(in);
      return;
    }
    std::vector<std::string> names;
    std::string error;
    if (!List(folder, &names, &error)) {
      Failed(folder, std::move(error));
    } else {
      for (const std::string& name : names) Visit(list_->Keep(Join(folder, name)));
    }
    open_.erase(id);
  }

 private:
  void Visit(std::string_view path) {
    struct stat st;
    if (::lstat(path.data(), &st) != 0) {
      Failed(path, std::strerror(errno));
      return;
    }
    if (S_ISLNK(st.st_mode)) {
      if (!options_.follow_links || ::stat(path.data(), &st) != 0) {
        // Not followed, or dangling: the entry reports itself as a link.
        list_->items_.push_back(Walked(path, false));
        return;
      }
    }
    if (S_ISDIR(st.st_mode)) {
      Walk(path, st);
      return;
    }
    list_->items_.push_back(Walked(path, options_.follow_links));
  }

  // An entry the walk could not read, with the reason.
  void Failed(std::string_view path, std::string error) {
    Input in = Walked(path, false);
    in.error = list_->Keep(std::move(error));
    list_->items_.push_back(in);
  }

  static bool List(std::string_view folder, std::vector<std::string>* names, std::string* error) {
    DIR* dir = ::opendir(folder.data());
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
  InputList* list_;
  std::set<std::pair<dev_t, ino_t>> open_;  // folders on the current path
};

std::string_view InputList::Keep(std::string text) {
  // A string's bytes stay where they are while the deque grows; the view
  // is taken from the kept copy, since moving a short string copies it.
  kept_.push_back(std::move(text));
  return kept_.back();
}

void InputList::Add(std::string_view name, const WalkOptions& options) {
  if (name == "-") {
    Input in;
    in.path = "-";
    in.is_stdin = true;
    items_.push_back(in);
    return;
  }
  AddNamed(Keep(std::string(name)), options);
}

// `name` is already kept, or points into a kept list.
void InputList::AddNamed(std::string_view name, const WalkOptions& options) {
  struct stat st;
  if (options.recursive && ::stat(name.data(), &st) == 0 && S_ISDIR(st.st_mode)) {
    Walker(options, this).Walk(name, st);
    return;
  }
  Input in;
  in.path = name;
  items_.push_back(in);
}

bool InputList::AddList(const std::string& list, bool nul, const WalkOptions& options,
                        std::string* error) {
  const bool from_stdin = list == "-";
  const int fd = from_stdin ? STDIN_FILENO : ::open(list.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  std::string text;
  const bool ok = ReadAll(fd, &text, error);
  if (!from_stdin) ::close(fd);
  if (!ok) return false;

  // The names are cut apart in place: each separator becomes the NUL that
  // ends the name before it.
  const char sep = nul ? '\0' : '\n';
  text.push_back(sep);
  const std::string_view all = Keep(std::move(text));
  char* bytes = kept_.back().data();
  items_.reserve(items_.size() + static_cast<size_t>(std::count(all.begin(), all.end(), sep)));
  size_t start = 0;
  while (start < all.size()) {
    const size_t end = all.find(sep, start);
    bytes[end] = '\0';
    const std::string_view name = all.substr(start, end - start);
    if (name == "-") {
      AddNamed("./-", options);  // a file of that name, not standard input again
    } else if (!name.empty()) {
      AddNamed(name, options);
    }
    start = end + 1;
  }
  return true;
}

}  // namespace sorn::cli
