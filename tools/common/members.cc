#include "members.h"

#include <archive.h>
#include <archive_entry.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ext_check.h"

namespace sorn::cli {
namespace {

constexpr size_t kBlock = size_t{64} << 10;

struct ArchiveCloser {
  void operator()(struct archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<struct archive, ArchiveCloser>;

// The formats walked, and the decompressors around them: only decoders
// linked into the archive library (a filter that would run an outside
// program is never enabled).
ArchivePtr NewReader() {
  ArchivePtr a(archive_read_new());
  if (!a) return a;
  struct archive* r = a.get();
  archive_read_support_format_zip(r);
  // Identification, not verification: a member's checksum is not worked out.
  archive_read_set_format_option(r, "zip", "ignorecrc32", "1");
  archive_read_support_format_tar(r);
  archive_read_support_format_gnutar(r);
  archive_read_support_format_7zip(r);
  archive_read_support_format_cpio(r);
  archive_read_support_format_ar(r);
  archive_read_support_format_iso9660(r);
  archive_read_support_format_rar(r);
  archive_read_support_format_rar5(r);
  archive_read_support_format_cab(r);
  archive_read_support_format_xar(r);
  archive_read_support_format_lha(r);
  archive_read_support_filter_gzip(r);
  archive_read_support_filter_bzip2(r);
  archive_read_support_filter_xz(r);
  archive_read_support_filter_lzma(r);
  archive_read_support_filter_zstd(r);
  archive_read_support_filter_lz4(r);
  archive_read_support_filter_compress(r);
  return a;
}

// The file's own bytes, by positioned reads of the source: the reader may
// seek (a ZIP archive is then read by its central directory). A seek into
// the block last read is served from it, not read again (a ZIP member's
// local header often lies in the block that held the one before).
struct SourceFeed {
  Source& source;
  uint64_t size = 0;
  uint64_t at = 0;
  std::string block = std::string(kBlock, '\0');
  uint64_t block_at = 0;  // the file offset of block's first byte
  size_t block_len = 0;   // its bytes read
};

la_ssize_t SourceRead(struct archive*, void* data, const void** buffer) {
  auto* f = static_cast<SourceFeed*>(data);
  if (f->at >= f->size) return 0;
  if (f->at >= f->block_at && f->at < f->block_at + f->block_len) {
    const auto skip = static_cast<size_t>(f->at - f->block_at);
    *buffer = f->block.data() + skip;
    f->at = f->block_at + f->block_len;
    return static_cast<la_ssize_t>(f->block_len - skip);
  }
  size_t got = 0;
  const auto n = static_cast<size_t>(std::min<uint64_t>(f->block.size(), f->size - f->at));
  f->block_len = 0;
  if (!f->source.ReadAt(f->at, f->block.data(), n, &got).ok()) return -1;
  f->block_at = f->at;
  f->block_len = got;
  f->at += got;
  *buffer = f->block.data();
  return static_cast<la_ssize_t>(got);
}

la_int64_t SourceSeek(struct archive*, void* data, la_int64_t offset, int whence) {
  auto* f = static_cast<SourceFeed*>(data);
  const auto size = static_cast<la_int64_t>(f->size);
  la_int64_t to = whence == SEEK_SET   ? offset
                  : whence == SEEK_CUR ? static_cast<la_int64_t>(f->at) + offset
                                       : size + offset;
  if (to < 0) return ARCHIVE_FATAL;
  f->at = static_cast<uint64_t>(std::min(to, size));
  return static_cast<la_int64_t>(f->at);
}

la_int64_t SourceSkip(struct archive*, void* data, la_int64_t request) {
  auto* f = static_cast<SourceFeed*>(data);
  const uint64_t n =
      std::min<uint64_t>(static_cast<uint64_t>(std::max<la_int64_t>(request, 0)), f->size - f->at);
  f->at += n;
  return static_cast<la_int64_t>(n);
}

class Walker;

// One member's bytes as the archive decompresses them, into a block that
// the walker lends (one for each level, kept from member to member): each
// piece goes to the member's stream source (which keeps its head and tail)
// and, when the member is looked into, on to the reader of the archive
// inside it.
struct MemberFeed {
  MemberFeed(struct archive* h, StreamSource* k, Walker* w, std::string* b)
      : holder(h), kept(k), walker(w), block(*b) {}
  struct archive* holder;
  StreamSource* kept;
  Walker* walker;
  std::string& block;
  bool ended = false;
  bool cut = false;  // stopped at a cap before the member's end
  std::string fault;

  la_ssize_t Next(const void** buffer);
  void Drain();
};

la_ssize_t MemberRead(struct archive*, void* data, const void** buffer) {
  return static_cast<MemberFeed*>(data)->Next(buffer);
}

// Identifies members on threads of their own while the walk decompresses
// the next ones, and hands the reports back in the walk's order, on the
// walking thread. What waits is bounded: at most kMaxWaiting members and
// kMaxWaitingBytes of their kept bytes (the walk waits for the oldest
// beyond that). With no threads, each member is identified at once.
class Identifying {
 public:
  static constexpr size_t kMaxWaiting = 256;
  static constexpr uint64_t kMaxWaitingBytes = uint64_t{32} << 20;
  static constexpr size_t kBatch = 16;
  static constexpr uint64_t kHereBytes = uint64_t{64} << 10;
  static constexpr size_t kSpareEach = size_t{1} << 20;
  static constexpr size_t kSpareBytes = size_t{8} << 20;

  Identifying(const Identifier& identifier, const Request& request, const InsideOptions& options,
              const std::function<void(Report&&)>& emit)
      : identifier_(identifier), request_(request), options_(options), emit_(emit) {
    for (int i = 0; i < options.threads; ++i) threads_.emplace_back([this] { Run(); });
  }
  ~Identifying() {
    {
      std::lock_guard lock(mu_);
      closing_ = true;
    }
    work_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  Identifying(const Identifying&) = delete;
  Identifying& operator=(const Identifying&) = delete;

  // A member read to its end (or as far as a cap let it): `fault` is the
  // archive's reason when its bytes could not be read.
  void Add(Report r, std::unique_ptr<StreamSource> kept, std::string fault) {
    auto job = std::make_unique<Job>();
    job->report = std::move(r);
    job->kept = std::move(kept);
    job->fault = std::move(fault);
    // A member of at most kHereBytes is identified on the walking thread:
    // handing it to another costs more than identifying it does.
    if (job->kept && (threads_.empty() || job->kept->total() <= kHereBytes)) Settle(job.get());
    if (threads_.empty()) {
      emit_(std::move(job->report));
      return;
    }
    job->bytes = job->kept ? std::min<uint64_t>(job->kept->total(), kWholeFileLimit) : 0;
    std::unique_lock lock(mu_);
    waiting_bytes_ += job->bytes;
    if (job->kept) {
      todo_.push_back(job.get());
      // Handed over in batches: a thread at work takes the next when it is
      // done, an idle one is woken once a batch waits (or the walk waits).
      if (idle_ > 0 && todo_.size() >= kBatch) work_.notify_one();
    } else {
      job->done = true;  // identified here, or never to be (an encrypted member)
    }
    order_.push_back(std::move(job));
    // Hand on what is done. When too much waits, the walk waits until half
    // as much does: once in half a window, not again at every member.
    while (!order_.empty() && order_.front()->done) Pop(lock);
    if (order_.size() <= kMaxWaiting && waiting_bytes_ <= kMaxWaitingBytes) return;
    while (order_.size() > kMaxWaiting / 2 || waiting_bytes_ > kMaxWaitingBytes / 2) {
      WaitForTheOldest(lock);
      while (!order_.empty() && order_.front()->done) Pop(lock);
    }
  }

  // A stream source for the next member: one that an identified member
  // left, its memory kept, when there is one.
  std::unique_ptr<StreamSource> NewSource() {
    std::lock_guard lock(mu_);
    if (spare_.empty()) return std::make_unique<StreamSource>();
    std::unique_ptr<StreamSource> s = std::move(spare_.back());
    spare_.pop_back();
    spare_bytes_ -= s->capacity();
    return s;
  }

  // Hands on every member still waiting.
  void Finish() {
    std::unique_lock lock(mu_);
    while (!order_.empty()) {
      WaitForTheOldest(lock);
      Pop(lock);
    }
  }

 private:
  struct Job {
    Report report;
    std::unique_ptr<StreamSource> kept;
    std::string fault;
    uint64_t bytes = 0;
    bool done = false;
  };

  void Settle(Job* job) {
    Report& r = job->report;
    r.result = identifier_.Identify(*job->kept, request_);
    if (!r.result.status.ok()) {
      r.kind = Report::Kind::kError;
      r.detail = r.result.status.message();
    } else if (!job->fault.empty() && job->kept->total() == 0) {
      r.kind = Report::Kind::kError;
      r.detail = job->fault;
    } else {
      r.kind = r.result.candidates.empty() ? Report::Kind::kUnknown : Report::Kind::kIdentified;
      if (options_.check_ext && (options_.check_ext_all || r.kind == Report::Kind::kIdentified)) {
        r.ext_mismatch = !ExtensionFits(r.path, r);
      }
    }
    Recycle(std::move(job->kept));
  }

  // Keeps a member's source for a later member: at most kSpareBytes of
  // memory kept so, none of a source that kept more than kSpareEach.
  void Recycle(std::unique_ptr<StreamSource> s) {
    if (s->capacity() > kSpareEach) return;
    s->Restart();
    std::lock_guard lock(mu_);
    if (spare_bytes_ + s->capacity() > kSpareBytes) return;
    spare_bytes_ += s->capacity();
    spare_.push_back(std::move(s));
  }

  void WaitForTheOldest(std::unique_lock<std::mutex>& lock) {
    if (idle_ > 0 && !todo_.empty()) work_.notify_all();
    waiting_ = true;
    done_.wait(lock, [this] { return order_.front()->done; });
    waiting_ = false;
  }

  // Emits the oldest member (done), without the lock held.
  void Pop(std::unique_lock<std::mutex>& lock) {
    std::unique_ptr<Job> job = std::move(order_.front());
    order_.pop_front();
    waiting_bytes_ -= job->bytes;
    lock.unlock();
    emit_(std::move(job->report));
    lock.lock();
  }

  void Run() {
    std::unique_lock lock(mu_);
    for (;;) {
      ++idle_;
      work_.wait(lock, [this] { return closing_ || !todo_.empty(); });
      --idle_;
      if (todo_.empty()) return;
      Job* job = todo_.front();
      todo_.pop_front();
      lock.unlock();
      Settle(job);
      lock.lock();
      job->done = true;
      if (waiting_ && job == order_.front().get()) done_.notify_one();
    }
  }

  const Identifier& identifier_;
  const Request& request_;
  const InsideOptions& options_;
  const std::function<void(Report&&)>& emit_;
  std::mutex mu_;
  std::condition_variable work_, done_;
  std::deque<std::unique_ptr<Job>> order_;  // every member not yet handed on, in order
  std::deque<Job*> todo_;                   // those not yet taken by a thread
  uint64_t waiting_bytes_ = 0;
  int idle_ = 0;          // threads waiting for work
  bool waiting_ = false;  // the walk waits for the oldest member
  bool closing_ = false;
  std::vector<std::unique_ptr<StreamSource>> spare_;  // sources for later members
  size_t spare_bytes_ = 0;
  std::vector<std::thread> threads_;
};

class Walker {
 public:
  Walker(const Identifier& identifier, const Request& request, const InsideOptions& limits,
         const std::function<void(Report&&)>& emit)
      : limits_(limits), identifying_(identifier, request, limits, emit) {}
  void Finish() { identifying_.Finish(); }

  void Walk(struct archive* a, int depth) {
    for (int retries = 0; !stopped();) {
      struct archive_entry* e = nullptr;
      const int rc = archive_read_next_header(a, &e);
      if (rc == ARCHIVE_EOF) {
        if (depth == 1) walk_.archive = true;  // recognised, and empty
        return;
      }
      if (rc == ARCHIVE_RETRY && ++retries < 16) continue;
      if (rc < ARCHIVE_WARN) {
        // The first fault in a walk is the one reported.
        if (depth == 1 && archive_format(a) != 0) walk_.archive = true;  // known, but damaged
        if (walk_.stopped.empty() && depth == 1) {
          const char* why = archive_error_string(a);
          walk_.stopped = std::string("damaged: ") + (why ? why : "cannot read the next member");
        }
        return;
      }
      retries = 0;
      if (depth == 1) walk_.archive = true;
      if (archive_entry_filetype(e) != AE_IFREG) continue;  // folders, links, devices
      if (walk_.members >= limits_.members) {
        walk_.stopped = "the members cap (" + std::to_string(limits_.members) + ")";
        return;
      }
      ++walk_.members;
      Member(a, e, depth);
    }
  }

  // Counts `n` bytes decompressed; false once the cap is reached.
  bool Take(uint64_t n) {
    walk_.bytes += n;
    if (walk_.bytes < limits_.bytes) return true;
    if (walk_.stopped.empty()) {
      walk_.stopped = "the bytes cap (" + std::to_string(limits_.bytes) + ")";
    }
    return false;
  }
  bool stopped() const { return !walk_.stopped.empty() && walk_.stopped.rfind("damaged", 0) != 0; }
  uint64_t room() const { return limits_.bytes - std::min(limits_.bytes, walk_.bytes); }

  std::vector<std::string> chain;
  Report::Walk walk_;

 private:
  static std::string NameOf(struct archive_entry* e) {
    if (const char* n = archive_entry_pathname(e)) return n;
    if (const char* n = archive_entry_pathname_utf8(e)) return n;
    return std::string();
  }

  void Member(struct archive* a, struct archive_entry* e, int depth) {
    Report r;
    r.path = NameOf(e);
    r.inside = chain;
    if (archive_entry_size_is_set(e)) r.member_size = archive_entry_size(e);
    if (archive_entry_is_data_encrypted(e)) {
      r.kind = Report::Kind::kEncrypted;
      identifying_.Add(std::move(r), nullptr, std::string());
      return;
    }
    std::unique_ptr<StreamSource> kept = identifying_.NewSource();
    while (blocks_.size() < static_cast<size_t>(depth)) blocks_.emplace_back(kBlock, '\0');
    MemberFeed feed(a, kept.get(), this, &blocks_[depth - 1]);
    if (depth < limits_.depth) {
      ArchivePtr inner = NewReader();
      if (inner &&
          archive_read_open(inner.get(), &feed, nullptr, MemberRead, nullptr) == ARCHIVE_OK) {
        chain.push_back(r.path);
        Walk(inner.get(), depth + 1);
        chain.pop_back();
      }
    }
    feed.Drain();
    kept->Finish();
    r.member_cut = feed.cut;
    identifying_.Add(std::move(r), std::move(kept), std::move(feed.fault));
  }

  const InsideOptions& limits_;
  Identifying identifying_;
  std::deque<std::string> blocks_;  // the blocks members are read into, by level (stay put)
};

la_ssize_t MemberFeed::Next(const void** buffer) {
  if (ended) return 0;
  if (walker->room() == 0 || walker->stopped()) {
    cut = true;
    ended = true;
    return 0;
  }
  const size_t want = static_cast<size_t>(std::min<uint64_t>(block.size(), walker->room()));
  const la_ssize_t n = archive_read_data(holder, block.data(), want);
  if (n <= 0) {
    if (n < 0) {
      const char* why = archive_error_string(holder);
      fault = why ? why : "cannot read the member";
    }
    ended = true;
    return 0;
  }
  kept->Feed(std::string_view(block.data(), static_cast<size_t>(n)));
  if (!walker->Take(static_cast<uint64_t>(n))) cut = true;
  *buffer = block.data();
  return n;
}

void MemberFeed::Drain() {
  const void* ignored = nullptr;
  while (Next(&ignored) > 0) {
  }
}

}  // namespace

const char* InsideUnavailable() { return nullptr; }

Report::Walk WalkInside(const Identifier& identifier, const Request& request, Source& source,
                        const std::string& path, const InsideOptions& options,
                        const std::function<void(Report&&)>& emit) {
  Walker walker(identifier, request, options, emit);
  SourceFeed feed{source};
  if (!source.Size(&feed.size).ok()) return walker.walk_;
  ArchivePtr a = NewReader();
  if (a) {
    archive_read_set_callback_data(a.get(), &feed);
    archive_read_set_read_callback(a.get(), SourceRead);
    archive_read_set_seek_callback(a.get(), SourceSeek);
    archive_read_set_skip_callback(a.get(), SourceSkip);
    if (archive_read_open1(a.get()) == ARCHIVE_OK) {
      walker.chain.push_back(path);
      walker.Walk(a.get(), 1);
    }
  }
  walker.Finish();
  source.Release();
  Report::Walk walk = walker.walk_;
  if (!walk.archive) walk.stopped.clear();  // no archive: nothing to say
  return walk;
}

}  // namespace sorn::cli
