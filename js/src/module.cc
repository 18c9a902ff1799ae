// The WebAssembly module under the npm package sornlib: the C++ face with
// the built-in pack, and the record of `sorn --json` made by the one record
// writer (tools/common/record_json). JavaScript hands in bytes through the
// module's memory and reads back one JSON record per identification.
//
// Three roads in, the same as the other hosts:
//   - contents of known size that the host reads synchronously, when and
//     where the engine reads, straight into the engine's own buffers:
//     bytes in memory, a file that Node has open (sorn_identify_host);
//   - a blob or a file of known size, of which the caller reads only what
//     the engine reads: the whole up to kWholeFileLimit bytes, else the
//     first and the last kSliceBytes (sorn_identify_slices);
//   - a stream of unknown length, fed chunk by chunk into a StreamSource
//     (sorn_stream_*), which keeps its head and tail only.
//
// A record is written into one buffer that the module keeps; its pointer
// and length are valid until the next identification. No threads: every
// call runs to its end on the caller's thread.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "ext_check.h"
#include "record_json.h"
#include "report.h"
#include "sorn/identifier.h"
#include "sorn/source.h"

namespace {

// Options of one identification, as bits from JavaScript.
constexpr int kExplain = 1;   // every candidate's trace, as `sorn --json --explain --all`
constexpr int kNoText = 2;    // the pack's candidates alone (`--pack-only`)
constexpr int kCheckExt = 4;  // "ext_mismatch" of a named input, as `sorn --check-ext`

const sorn::Identifier& Shared() {
  static const sorn::Identifier* id = new sorn::Identifier(sorn::Pack::BuiltIn());
  return *id;
}

const std::string& PackSha256() {
  static const std::string* sha = new std::string(Shared().pack()->sha256());
  return *sha;
}

std::string record;  // the last record, as one line of JSON (no newline)

sorn::Request RequestOf(int flags) {
  sorn::Request r;
  r.trace_top = (flags & kExplain) ? -1 : 0;
  r.text = (flags & kNoText) == 0;
  return r;
}

// The record of `source` named `name` ("-" for a nameless input, which is
// what `sorn --json -` calls standard input).
void Identify(sorn::Source& source, std::string_view name, int flags) {
  sorn::cli::Report report;
  report.path = std::string(name);
  report.is_stdin = name.empty() || name == "-";
  try {
    report.result = Shared().Identify(source, RequestOf(flags));
    if (!report.result.status.ok()) {
      report.kind = sorn::cli::Report::Kind::kError;
      report.detail = report.result.status.message();
    } else {
      report.kind = report.result.candidates.empty() ? sorn::cli::Report::Kind::kUnknown
                                                     : sorn::cli::Report::Kind::kIdentified;
      // As sorn --check-ext marks: a file of some known type whose name
      // fits none of its candidates.
      if ((flags & kCheckExt) && !report.is_stdin &&
          report.kind == sorn::cli::Report::Kind::kIdentified) {
        report.ext_mismatch = !sorn::cli::ExtensionFits(report.path, report);
      }
    }
  } catch (const std::exception& e) {
    report.result = sorn::Result();
    report.kind = sorn::cli::Report::Kind::kError;
    report.detail = e.what();
  }
  sorn::cli::RecordOptions options;
  options.explain = (flags & kExplain) != 0;
  options.check_ext = (flags & kCheckExt) != 0;
  options.pack_sha256 = PackSha256();
  record = sorn::cli::RecordLine(report, options);
  record.pop_back();  // the newline
}

// Contents of a known size of which only the first and the last bytes are
// at hand: all that an analysis reads when the two hold at least the first
// and the last kSliceBytes (or together the whole). A read of bytes that are
// not at hand fails, ending the analysis, and complete() turns false: the
// caller may offer the start alone first and the rest only when wanted.
class SlicesSource final : public sorn::Source {
 public:
  SlicesSource(uint64_t size, std::string_view head, std::string_view tail)
      : size_(size), head_(head), tail_(tail) {}

  sorn::Status Size(uint64_t* size) override {
    *size = size_;
    return sorn::Status();
  }

  sorn::Status ReadAt(uint64_t offset, char* out, size_t n, size_t* got) override {
    const uint64_t end = std::min<uint64_t>(size_, offset + n);
    *got = offset < end ? static_cast<size_t>(end - offset) : 0;
    if (offset < end && !(end <= head_.size() || offset >= size_ - tail_.size() ||
                          head_.size() + tail_.size() >= size_)) {
      // Ends the analysis at once: its answer is not wanted.
      complete_ = false;
      return sorn::Status::ReadError("not at hand");
    }
    std::memset(out, 0, n);
    Copy(head_, 0, offset, end, out);
    Copy(tail_, size_ - tail_.size(), offset, end, out);
    return sorn::Status();
  }

  bool complete() const { return complete_; }

 private:
  // The part of `piece` (standing at `at` in the contents) within [from, to).
  static void Copy(std::string_view piece, uint64_t at, uint64_t from, uint64_t to, char* out) {
    const uint64_t lo = std::max(from, at);
    const uint64_t hi = std::min<uint64_t>(to, at + piece.size());
    if (lo < hi) {
      std::memcpy(out + (lo - from), piece.data() + (lo - at), static_cast<size_t>(hi - lo));
    }
  }

  uint64_t size_;
  std::string_view head_;
  std::string_view tail_;
  bool complete_ = true;
};

// The host's positioned read of the contents under identification: up to
// `n` bytes at `offset` into the module's memory at `out`, fewer only at
// their end; the count read, or -1 when the read failed (the host keeps the
// reason).
EM_JS(double, sorn_host_read, (double offset, char* out, uint32_t n),
      { return Module["hostRead"](offset, out, n); });

// Contents of known size that the host reads for the engine.
class HostSource final : public sorn::Source {
 public:
  explicit HostSource(uint64_t size) : size_(size) {}

  sorn::Status Size(uint64_t* size) override {
    *size = size_;
    return sorn::Status();
  }

  sorn::Status ReadAt(uint64_t offset, char* out, size_t n, size_t* got) override {
    const double read = sorn_host_read(static_cast<double>(offset), out, static_cast<uint32_t>(n));
    if (read < 0) {
      *got = 0;
      return sorn::Status::ReadError("the host's read failed");
    }
    *got = static_cast<size_t>(read);
    std::memset(out + *got, 0, n - *got);  // past the end: zero
    return sorn::Status();
  }

 private:
  uint64_t size_;
};

std::string_view View(const char* p, uint32_t n) { return {p, n}; }

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE double sorn_whole_file_limit() {
  return static_cast<double>(sorn::kWholeFileLimit);
}
EMSCRIPTEN_KEEPALIVE double sorn_slice_bytes() { return static_cast<double>(sorn::kSliceBytes); }

EMSCRIPTEN_KEEPALIVE void* sorn_alloc(uint32_t n) { return std::malloc(std::max<uint32_t>(n, 1)); }
EMSCRIPTEN_KEEPALIVE void sorn_free(void* p) { std::free(p); }

EMSCRIPTEN_KEEPALIVE const char* sorn_record() { return record.data(); }
EMSCRIPTEN_KEEPALIVE uint32_t sorn_record_length() { return static_cast<uint32_t>(record.size()); }

// The pack's definition count and SHA-256 (the record's "pack"), as a
// record: {"definitions":N,"sha256":"..."}.
EMSCRIPTEN_KEEPALIVE void sorn_pack_record() {
  record = "{\"definitions\":" + std::to_string(Shared().pack()->size()) + ",\"sha256\":\"" +
           PackSha256() + "\"}";
}

// The record of an input that is not read: kind 1 a folder, 2 a special
// file (a device, a pipe, a socket), 3 an error; `detail` as sorn gives it.
EMSCRIPTEN_KEEPALIVE void sorn_other_record(const char* name, uint32_t name_n, int kind,
                                            const char* detail, uint32_t detail_n) {
  using Kind = sorn::cli::Report::Kind;
  sorn::cli::Report report;
  report.path = std::string(View(name, name_n));
  report.kind = kind == 1 ? Kind::kFolder : kind == 2 ? Kind::kSpecial : Kind::kError;
  report.detail = std::string(View(detail, detail_n));
  record = sorn::cli::RecordLine(report, sorn::cli::RecordOptions());
  record.pop_back();
}

// `size` is a double so that sizes past 4 GiB cross from JavaScript exactly.
// 1 when the record is made; 0 when the analysis read bytes that were not
// given (the record is then not made: offer the whole, or the slices).
EMSCRIPTEN_KEEPALIVE int sorn_identify_slices(double size, const char* head, uint32_t head_n,
                                              const char* tail, uint32_t tail_n, const char* name,
                                              uint32_t name_n, int flags) {
  SlicesSource source(static_cast<uint64_t>(size), View(head, head_n), View(tail, tail_n));
  Identify(source, View(name, name_n), flags);
  if (source.complete()) return 1;
  record.clear();
  return 0;
}

// The record of contents of `size` bytes (a double, as for
// sorn_identify_slices), read through Module.hostRead; its length.
EMSCRIPTEN_KEEPALIVE uint32_t sorn_identify_host(double size, const char* name, uint32_t name_n,
                                                 int flags) {
  HostSource source(static_cast<uint64_t>(size));
  Identify(source, View(name, name_n), flags);
  return static_cast<uint32_t>(record.size());
}

EMSCRIPTEN_KEEPALIVE sorn::StreamSource* sorn_stream_new() { return new sorn::StreamSource(); }
EMSCRIPTEN_KEEPALIVE void sorn_stream_feed(sorn::StreamSource* s, const char* bytes, uint32_t n) {
  s->Feed(View(bytes, n));
}
// Ends the stream, identifies it and frees it.
EMSCRIPTEN_KEEPALIVE void sorn_stream_identify(sorn::StreamSource* s, const char* name,
                                               uint32_t name_n, int flags) {
  s->Finish();
  Identify(*s, View(name, name_n), flags);
  delete s;
}
EMSCRIPTEN_KEEPALIVE void sorn_stream_free(sorn::StreamSource* s) { delete s; }

}  // extern "C"
