#include "workers.h"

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

#include <algorithm>
#include <exception>

#include "classify.h"
#include "ext_check.h"
#include "pipeline.h"
#include "unpack.h"

namespace sorn::cli {
namespace {}  // namespace

Request RequestOf(const WorkOptions& options) {
  Request request;
  request.trace_top = options.explain_top;
  request.text = options.text;
  request.encoding = options.encoding;
  return request;
}

Worker::Worker(std::shared_ptr<const Pack> pack, const WorkOptions& options)
    : identifier_(std::move(pack)), options_(options) {}

Report Worker::Work(Input&& input) {
  Report r;
  r.path = input.path;
  r.is_stdin = input.is_stdin;
  if (!input.error.empty()) {
    r.kind = Report::Kind::kError;
    r.detail = std::string(input.error);
    return r;
  }
  if (!input.skipped.empty()) {
    r.kind = Report::Kind::kSkipped;
    r.detail = std::string(input.skipped);
    return r;
  }
  try {
    std::unique_ptr<Source> source = OpenInput(input, options_.special_files, &r, &opener_);
    if (!source) return r;
    r.result = identifier_.Identify(*source, RequestOf(options_));
    if (!r.result.status.ok()) {
      r.kind = Report::Kind::kError;
      r.detail = r.result.status.message();
      return r;
    }
    r.kind = r.result.candidates.empty() ? Report::Kind::kUnknown : Report::Kind::kIdentified;
    if (options_.uncompress) LookInside(*source, &r);
    // A file of no known type says nothing about its name, unless asked.
    if (options_.check_ext && !input.is_stdin &&
        (options_.check_ext_all || r.kind == Report::Kind::kIdentified)) {
      r.ext_mismatch = !ExtensionFits(input.path, r);
    }
  } catch (const std::exception& e) {
    Report failed;
    failed.path = r.path;
    failed.is_stdin = r.is_stdin;
    failed.kind = Report::Kind::kError;
    failed.detail = e.what();
    r = std::move(failed);
  }
  return r;
}

void Worker::LookInside(Source& outer, Report* r) {
  std::vector<std::unique_ptr<StreamSource>> levels;  // each read from the one before
  Source* compressed = &outer;
  const Result* last = &r->result;
  const Request request = RequestOf(options_);
  while (r->inner.size() < static_cast<size_t>(kMaxUnpackLevels) && !last->candidates.empty() &&
         IsCompression(last->candidates[0].format.id)) {
    auto inner = std::make_unique<StreamSource>();
    Report::Inner in;
    if (Status s = Unpack(last->candidates[0].format.id, *compressed, inner.get(), &in.cut);
        !s.ok()) {
      r->inner_error = s.message();
      break;
    }
    in.result = identifier_.Identify(*inner, request);
    if (!in.result.status.ok()) {
      r->inner_error = in.result.status.message();
      break;
    }
    r->inner.push_back(std::move(in));
    last = &r->inner.back().result;
    compressed = inner.get();
    levels.push_back(std::move(inner));
  }
}

void IdentifyAll(InputStream& inputs, const std::shared_ptr<const Pack>& pack,
                 const WorkOptions& options, int jobs, const std::function<void(Report&&)>& emit,
                 const std::function<void(size_t)>& tick, std::chrono::milliseconds tick_every) {
  const auto workers = static_cast<size_t>(std::max(jobs, 1));
  const auto make_worker = [&] {
#if defined(__linux__) && !defined(SORN_THREAD_SANITIZER)
    // A worker opens and closes only its own files. With a descriptor table
    // of its own, it does not contend for the one table lock of the process
    // on every open and close. Where that is refused, the shared table works
    // the same, only slower. (ThreadSanitizer tracks descriptors by number
    // across the process, and would take the same numbers in two tables for
    // one descriptor used by two threads: its builds share the table.) A
    // single worker runs on the calling thread, whose table stays shared.
    if (workers > 1) (void)::unshare(CLONE_FILES);
#endif
    return Worker(pack, options);
  };
  // A window of many items keeps the workers going while one of them is
  // held up by a slow input, and bounds what waits to be handed on.
  tools::RunOrdered<Input, Report>(
      workers, std::max<size_t>(1024, workers * 256),
      [&inputs](Input* in) { return inputs.Next(in); }, make_worker, emit, tick, tick_every);
}

}  // namespace sorn::cli
