#include "workers.h"

#include <errno.h>
#include <fcntl.h>
#ifdef __linux__
#include <sched.h>
#endif
#if defined(__SANITIZE_THREAD__)
#define SORN_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SORN_THREAD_SANITIZER 1
#endif
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/engine.h"
#include "engine/scoring.h"
#include "sources.h"

namespace sorn::cli {
namespace {

// Lends a source to the engine, which keeps it until its next submission.
class Lent : public ContentSource {
 public:
  explicit Lent(std::shared_ptr<ToolSource> source) : source_(std::move(source)) {}
  bool ReadHead(std::string* head) override { return source_->ReadHead(head); }
  bool ReadScanText(std::string* raw) override { return source_->ReadScanText(raw); }

 private:
  std::shared_ptr<ToolSource> source_;
};

bool LoadForExplain(void* context, std::string* raw) {
  return static_cast<ToolSource*>(context)->ReadScanText(raw);
}

std::string SpecialKind(mode_t mode) {
  if (S_ISCHR(mode)) return "character special";
  if (S_ISBLK(mode)) return "block special";
  if (S_ISSOCK(mode)) return "socket";
  if (S_ISFIFO(mode)) return "fifo (named pipe)";
  return "special file";
}

std::string LinkTarget(std::string_view path) {
  std::string target(4096, '\0');
  const ssize_t n = ::readlink(path.data(), target.data(), target.size());
  target.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return target;
}

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
           return lower(x) == lower(y);
         });
}

}  // namespace

struct Identifier::Impl {
  Engine engine;
  WorkOptions options;

  // Opens the input; returns the source, or nothing with the report filled.
  std::shared_ptr<ToolSource> Open(const Input& input, Report* r) {
    if (input.is_stdin) return MakeStreamSource(STDIN_FILENO, false);
    struct stat st;
    const int rc = input.follow ? ::stat(input.path.data(), &st) : ::lstat(input.path.data(), &st);
    if (rc != 0) return Fail(r, std::strerror(errno));
    if (S_ISLNK(st.st_mode)) {
      r->kind = Report::Kind::kLink;
      r->detail = LinkTarget(input.path);
      return nullptr;
    }
    if (S_ISDIR(st.st_mode)) {
      r->kind = Report::Kind::kFolder;
      return nullptr;
    }
    const bool stream = S_ISFIFO(st.st_mode) && input.named;
    if (!S_ISREG(st.st_mode) && !stream) {
      r->kind = Report::Kind::kSpecial;
      r->detail = SpecialKind(st.st_mode);
      return nullptr;
    }
    // A named pipe is opened blocking, to wait for its writer as a reader
    // of it would; a regular file never blocks.
    const int fd =
        ::open(input.path.data(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (stream ? 0 : O_NONBLOCK));
    if (fd < 0) return Fail(r, std::strerror(errno));
    if (stream) return MakeStreamSource(fd, true);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // replaced since the look
      ::close(fd);
      return Fail(r, "changed while being opened");
    }
    return MakeRegularFileSource(fd, static_cast<uint64_t>(st.st_size));
  }

  static std::shared_ptr<ToolSource> Fail(Report* r, std::string why) {
    r->kind = Report::Kind::kError;
    r->detail = std::move(why);
    return nullptr;
  }

  void Identify(const Input& input, Report* r) {
    std::shared_ptr<ToolSource> source = Open(input, r);
    if (!source) return;
    if (engine.Submit(std::string(input.path), std::make_unique<Lent>(source)) != 1) {
      Fail(r, source->error());
      return;
    }
    if (engine.Analyze() != 1) {
      Fail(r, "could not be read again: " + source->error());
      return;
    }
    r->size = source->size();
    const ResultList& results = engine.results();
    r->candidates.resize(static_cast<size_t>(results.count()));
    for (int32_t rank = 1; rank <= results.count(); ++rank) {
      Candidate& c = r->candidates[static_cast<size_t>(rank) - 1];
      c.definition = results.DefinitionAtRank(rank);
      c.points = results.PointsAtRank(rank);
      r->total_points += c.points;
    }
    r->kind = r->candidates.empty() ? Report::Kind::kUnknown : Report::Kind::kIdentified;
    if (options.explain_top != 0) {
      ScanText scan(&LoadForExplain, source.get());
      const size_t n = options.explain_top < 0
                           ? r->candidates.size()
                           : std::min<size_t>(r->candidates.size(), options.explain_top);
      for (size_t i = 0; i < n; ++i) {
        Candidate& c = r->candidates[i];
        c.why = Explain(engine.pack()->defs().at(c.definition), engine.head(), &scan);
      }
    }
    if (options.check_ext && !input.is_stdin) {
      r->ext_mismatch = !ExtensionFits(input.path, *r, engine.pack()->defs());
    }
  }
};

Identifier::Identifier(std::shared_ptr<const PackIndex> pack, const WorkOptions& options)
    : impl_(std::make_unique<Impl>()) {
  impl_->engine.set_yield(false);
  impl_->engine.set_keep_buffer(true);
  impl_->engine.SetPack(std::move(pack));
  impl_->options = options;
}

Identifier::~Identifier() = default;

Report Identifier::Identify(const Input& input) {
  Report r;
  r.path = input.path;
  r.is_stdin = input.is_stdin;
  if (!input.error.empty()) {
    r.kind = Report::Kind::kError;
    r.detail = std::string(input.error);
  } else if (!input.skipped.empty()) {
    r.kind = Report::Kind::kSkipped;
    r.detail = std::string(input.skipped);
  } else {
    try {
      impl_->Identify(input, &r);
    } catch (const std::exception& e) {
      Report failed;
      failed.path = r.path;
      failed.is_stdin = r.is_stdin;
      failed.kind = Report::Kind::kError;
      failed.detail = e.what();
      r = std::move(failed);
    }
  }
  return r;
}

bool ExtensionFits(std::string_view path, const Report& report, const DefinitionSet& defs) {
  const size_t slash = path.rfind('/');
  const std::string_view base = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
  // A leading dot marks a hidden name, not an extension.
  const bool has_ext = base.find('.', 1) != std::string_view::npos;
  for (const Candidate& c : report.candidates) {
    const ByteView ext = defs.at(c.definition).ext;
    if (ext.empty()) {
      if (!has_ext) return true;
    } else if (base.size() > ext.size() + 1 && base[base.size() - ext.size() - 1] == '.' &&
               SameLetters(base.substr(base.size() - ext.size()), ext)) {
      return true;
    }
  }
  return false;
}

void IdentifyAll(const std::vector<Input>& inputs, std::shared_ptr<const PackIndex> pack,
                 const WorkOptions& options, int jobs,
                 const std::function<void(const Report&)>& emit,
                 const std::function<void(size_t)>& tick, std::chrono::milliseconds tick_every) {
  const size_t n = inputs.size();
  if (n == 0) return;
  const size_t workers = std::clamp<size_t>(static_cast<size_t>(std::max(jobs, 1)), 1, n);
  if (workers == 1) {
    // One worker: no thread and no hand-off, the reports in order as made.
    Identifier identifier(pack, options);
    auto last_tick = std::chrono::steady_clock::now();
    for (size_t i = 0; i < n; ++i) {
      emit(identifier.Identify(inputs[i]));
      const auto now = std::chrono::steady_clock::now();
      if (now - last_tick >= tick_every || i + 1 == n) {
        tick(i + 1);
        last_tick = now;
      }
    }
    return;
  }
  // Reports wait in a ring until their turn; a worker takes a run of inputs
  // only when their slots are free, so memory stays bounded behind a slow
  // input. Runs of a few inputs keep the hand-offs few, and a window of many
  // runs keeps the workers going while one of them is held up.
  const size_t run = std::clamp<size_t>(n / (workers * 8), 1, 16);
  const size_t window = std::max<size_t>(1024, workers * run * 16);
  std::vector<std::optional<Report>> ring(std::min(window, n));
  std::mutex mu;
  std::condition_variable ready, room;
  size_t next = 0, emitted = 0;

  auto work = [&] {
#if defined(__linux__) && !defined(SORN_THREAD_SANITIZER)
    // A worker opens and closes only its own files. With a descriptor table
    // of its own, it does not contend for the one table lock of the process
    // on every open and close. Where that is refused, the shared table works
    // the same, only slower. (ThreadSanitizer tracks descriptors by number
    // across the process, and would take the same numbers in two tables for
    // one descriptor used by two threads: its builds share the table.)
    (void)::unshare(CLONE_FILES);
#endif
    Identifier identifier(pack, options);
    std::vector<Report> done;
    for (;;) {
      size_t first, last;
      {
        std::unique_lock lock(mu);
        room.wait(lock, [&] { return next >= n || next < emitted + ring.size(); });
        if (next >= n) return;
        first = next;
        last = std::min({n, next + run, emitted + ring.size()});
        next = last;
      }
      done.clear();
      for (size_t i = first; i < last; ++i) done.push_back(identifier.Identify(inputs[i]));
      bool awaited;
      {
        std::lock_guard lock(mu);
        for (size_t i = first; i < last; ++i) ring[i % ring.size()] = std::move(done[i - first]);
        // The emitter waits only for the report next in order.
        awaited = first <= emitted && emitted < last;
      }
      if (awaited) ready.notify_one();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(workers);
  for (size_t t = 0; t < workers; ++t) threads.emplace_back(work);

  std::vector<Report> batch;
  while (emitted < n) {
    {
      std::unique_lock lock(mu);
      ready.wait_for(lock, tick_every, [&] { return ring[emitted % ring.size()].has_value(); });
      for (size_t i = emitted; i < n; ++i) {
        std::optional<Report>& slot = ring[i % ring.size()];
        if (!slot) break;
        batch.push_back(std::move(*slot));
        slot.reset();
      }
      emitted += batch.size();
    }
    if (!batch.empty()) room.notify_all();
    for (const Report& r : batch) emit(r);
    batch.clear();
    tick(emitted);
  }
  for (std::thread& t : threads) t.join();
}

}  // namespace sorn::cli
