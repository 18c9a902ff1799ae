#include "inputs.h"

#include <algorithm>

namespace sorn::cli {
namespace {

// The entries of a folder in byte order of their names; false with the
// reason when it cannot be listed.
bool ListFolder(const std::string& folder, std::vector<host::FolderEntry>* entries,
                std::string* error) {
  if (!host::ListFolderEntries(folder, entries, error)) return false;
  std::sort(entries->begin(), entries->end(),
            [](const host::FolderEntry& a, const host::FolderEntry& b) { return a.name < b.name; });
  return true;
}

}  // namespace

struct InputStream::Folder {
  std::string path;
  std::pair<uint64_t, uint64_t> id;
  std::vector<host::FolderEntry> entries;
  size_t next = 0;
};

// A name list read in pieces: at most one piece and one name are held.
struct InputStream::List {
  std::string name;  // as given, for messages
  std::unique_ptr<host::ByteStream> stream;
  char separator = '\n';
  std::string buffer;
  size_t pos = 0;
  bool at_end = false;
  bool skipping = false;  // inside a name that was too long
  std::string prefix;     // then its first bytes, for the message
  std::string error;      // a read error, given out once

  // The next name; false at the end. A name over kMaxNameBytes gives
  // `*too_long`, with its first bytes in `*out`, and is passed over.
  bool Next(std::string* out, bool* too_long) {
    *too_long = false;
    for (;;) {
      const size_t sep = buffer.find(separator, pos);
      if (sep != std::string::npos || (at_end && (pos < buffer.size() || skipping))) {
        const size_t end = sep != std::string::npos ? sep : buffer.size();
        out->assign(buffer, pos, end - pos);
        pos = end + 1;
        if (skipping || out->size() > kMaxNameBytes) {
          *too_long = true;
          if (skipping) *out = prefix;
          skipping = false;
        }
        return true;
      }
      if (at_end) return false;
      // No separator in what is held: keep the start of the name, read on.
      buffer.erase(0, pos);
      pos = 0;
      if (buffer.size() > kMaxNameBytes) {
        // Too long already: keep its start for the message, pass over the rest.
        if (!skipping) prefix = buffer.substr(0, 64);
        buffer.clear();
        skipping = true;
      }
      Read();
    }
  }

  void Read() {
    constexpr size_t kPiece = size_t{1} << 16;
    const size_t have = buffer.size();
    buffer.resize(have + kPiece);
    size_t got = 0;
    const Status s = stream->Read(buffer.data() + have, kPiece, &got);
    buffer.resize(have + got);
    if (got > 0) return;
    if (!s.ok()) error = s.message();
    at_end = true;
  }
};

InputStream::InputStream(std::vector<std::string> names, const WalkOptions& options)
    : names_(std::move(names)), options_(options) {}

InputStream::~InputStream() = default;

bool InputStream::AddList(const std::string& list, bool nul, std::string* error) {
  auto l = std::make_unique<List>();
  l->name = list;
  l->separator = nul ? '\0' : '\n';
  if (list == "-") {
    l->stream = host::StandardInput();
  } else {
    host::Entry entry;
    std::string ignored;
    if (host::LookAt(list, true, &entry, &ignored) && entry.type == host::Entry::Type::kFolder) {
      *error = "is a folder";
      return false;
    }
    l->stream = host::OpenStream(list, false, error);
    if (!l->stream) return false;
  }
  lists_.push_back(std::move(l));
  return true;
}

bool InputStream::Next(Input* input) {
  if (!NextInput(input)) {
    complete_.store(true, std::memory_order_relaxed);
    return false;
  }
  listed_.fetch_add(1, std::memory_order_relaxed);
  return true;
}

bool InputStream::NextInput(Input* input) {
  for (;;) {
    if (!walk_.empty()) {
      if (NextFromWalk(input)) return true;
      continue;
    }
    if (next_name_ < names_.size()) {
      std::string name = std::move(names_[next_name_++]);
      if (name == "-") {
        *input = Input();
        input->path = "-";
        input->is_stdin = true;
        return true;
      }
      if (Take(std::move(name), true, true, input)) return true;
      continue;
    }
    if (next_list_ < lists_.size()) {
      List& list = *lists_[next_list_];
      std::string name;
      bool too_long = false;
      if (!list.Next(&name, &too_long)) {
        const std::string error = std::move(list.error);
        const std::string list_name = std::move(list.name);
        lists_[next_list_++].reset();  // the list's descriptor and buffer go now
        if (!error.empty()) {
          *input = Input();
          input->path = list_name;
          input->error = "cannot read the name list: " + error;
          return true;
        }
        continue;
      }
      if (too_long) {
        *input = Input();
        input->path = name.substr(0, 64) + "...";
        input->error = "name longer than " + std::to_string(kMaxNameBytes) + " bytes";
        return true;
      }
      if (name.empty()) continue;
      // A listed "-" is a file of that name, not standard input again.
      if (name == "-") name = "./-";
      if (Take(std::move(name), true, true, input)) return true;
      continue;
    }
    return false;
  }
}

bool InputStream::Take(std::string name, bool named, bool follow, Input* input) {
  host::Entry entry;
  std::string ignored;
  if (options_.recursive && named && host::LookAt(name, true, &entry, &ignored) &&
      entry.type == host::Entry::Type::kFolder) {
    return Enter(name, entry, input);
  }
  *input = Input();
  input->path = std::move(name);
  input->named = named;
  input->follow = follow;
  return true;
}

// Starts walking the folder `path`; true when that gives an input at once
// (a folder that cannot be listed, or one met again).
bool InputStream::Enter(const std::string& path, const host::Entry& entry, Input* input) {
  const std::pair<uint64_t, uint64_t> id = entry.id;
  bool again = false;
  if (options_.follow_links) {
    // Following links, a folder can be reached by many paths: each is
    // walked once per run, as other walkers do.
    again = !visited_.insert(id).second;
  } else {
    // Without links followed only a mount can lead back into the walk.
    for (const auto& f : walk_) again = again || f->id == id;
  }
  if (again) {
    *input = Input();
    input->path = path;
    input->named = false;
    input->follow = false;
    input->skipped = "folder already walked, not walked again";
    return true;
  }
  auto folder = std::make_unique<Folder>();
  folder->path = path;
  folder->id = id;
  std::string error;
  if (!ListFolder(path, &folder->entries, &error)) {
    *input = Input();
    input->path = path;
    input->named = false;
    input->follow = false;
    input->error = error;
    return true;
  }
  walk_.push_back(std::move(folder));
  return false;
}

bool InputStream::NextFromWalk(Input* input) {
  Folder& folder = *walk_.back();
  if (folder.next >= folder.entries.size()) {
    walk_.pop_back();
    return false;
  }
  host::FolderEntry listed = std::move(folder.entries[folder.next]);
  folder.entries[folder.next] = host::FolderEntry();  // each name is held until it is taken
  ++folder.next;
  std::string path = host::JoinEntry(folder.path, listed.name);
  const size_t name_at = path.size() - listed.name.size();

  *input = Input();
  input->named = false;
  input->follow = false;
  // What the listing tells needs no look of its own: a file (opened by its
  // name in the folder), a link not followed, a special file (looked at
  // where it is read). A folder is looked at for its identity.
  using Type = host::Entry::Type;
  if (listed.type_known && listed.type != Type::kFolder &&
      (listed.type != Type::kLink || !options_.follow_links)) {
    if (listed.type == Type::kRegular) input->name_at = name_at;
    if (listed.type != Type::kLink) input->follow = options_.follow_links;
    input->path = std::move(path);
    return true;
  }

  host::Entry entry;
  std::string error;
  if (!host::LookAt(path, false, &entry, &error)) {
    input->error = std::move(error);
    input->path = std::move(path);
    return true;
  }
  bool through_link = false;
  if (entry.type == Type::kLink) {
    if (!options_.follow_links || !host::LookAt(path, true, &entry, &error)) {
      // Not followed, or dangling: the entry reports itself as a link.
      input->path = std::move(path);
      return true;
    }
    through_link = true;
  }
  if (entry.type == Type::kFolder) return Enter(path, entry, input);
  if (entry.type == Type::kRegular && !through_link) input->name_at = name_at;
  input->path = std::move(path);
  input->follow = options_.follow_links;
  return true;
}

}  // namespace sorn::cli
