#include "classify.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "host_os.h"

namespace sorn::cli {
namespace {

using Type = host::Entry::Type;

Report::Special SpecialOf(Type type) {
  switch (type) {
    case Type::kCharDevice:
      return Report::Special::kCharDevice;
    case Type::kBlockDevice:
      return Report::Special::kBlockDevice;
    case Type::kFifo:
      return Report::Special::kFifo;
    case Type::kSocket:
      return Report::Special::kSocket;
    default:
      return Report::Special::kNone;
  }
}

std::unique_ptr<Source> Fail(Report* r, std::string why) {
  r->kind = Report::Kind::kError;
  r->detail = std::move(why);
  return nullptr;
}

// A stream read to its end, or to `limit` bytes.
class LimitedReader {
 public:
  LimitedReader(std::unique_ptr<host::ByteStream> stream, uint64_t limit)
      : stream_(std::move(stream)), left_(limit) {}

  Status operator()(char* out, size_t n, size_t* got) {
    *got = 0;
    n = static_cast<size_t>(std::min<uint64_t>(n, left_));
    if (n == 0) return Status();
    Status s = stream_->Read(out, n, got);
    left_ -= *got;
    return s;
  }

 private:
  std::unique_ptr<host::ByteStream> stream_;
  uint64_t left_;
};

std::unique_ptr<Source> StreamOf(std::unique_ptr<host::ByteStream> stream,
                                 uint64_t limit = UINT64_MAX) {
  auto reader = std::make_shared<LimitedReader>(std::move(stream), limit);
  return std::make_unique<StreamSource>(
      [reader](char* out, size_t n, size_t* got) { return (*reader)(out, n, got); });
}

}  // namespace

std::string SpecialKind(host::Entry::Type type) {
  switch (type) {
    case Type::kCharDevice:
      return "character special";
    case Type::kBlockDevice:
      return "block special";
    case Type::kSocket:
      return "socket";
    case Type::kFifo:
      return "fifo (named pipe)";
    default:
      return "special file";
  }
}

std::unique_ptr<Source> OpenInput(const Input& input, bool special_files, Report* r,
                                  host::FileOpener* opener) {
  if (input.is_stdin) return StreamOf(host::StandardInput());
  // A file that the walk listed as one is opened without a look first; what
  // is no longer such a file is looked at below.
  if (input.name_at > 0 && opener) {
    if (auto file = opener->OpenRegular(input.path, input.name_at)) return file;
  }
  host::Entry entry;
  std::string error;
  if (!host::LookAt(input.path, input.follow, &entry, &error)) return Fail(r, std::move(error));
  if (entry.type == Type::kLink) {
    r->kind = Report::Kind::kLink;
    r->detail = host::LinkTarget(input.path);
    return nullptr;
  }
  if (entry.type == Type::kFolder) {
    r->kind = Report::Kind::kFolder;
    return nullptr;
  }
  if (entry.type != Type::kRegular) {
    r->special = SpecialOf(entry.type);
    const bool readable = entry.type == Type::kFifo || entry.type == Type::kCharDevice ||
                          entry.type == Type::kBlockDevice;
    if (!special_files || !input.named || !readable) {
      // Not opened: opening a pipe waits for its writer, and opening a
      // device may act on it (a tape rewinds).
      r->kind = Report::Kind::kSpecial;
      r->detail = SpecialKind(entry.type);
      return nullptr;
    }
    // Asked for: a pipe is opened blocking, to wait for its writer as a
    // reader of it would, and read like standard input.
    if (entry.type == Type::kBlockDevice) {
      auto disk = host::OpenBlockDevice(input.path, &error);
      return disk ? std::move(disk) : Fail(r, std::move(error));
    }
    auto stream = host::OpenStream(input.path, false, &error);
    if (!stream) return Fail(r, std::move(error));
    return StreamOf(std::move(stream), entry.type == Type::kCharDevice ? kDeviceBytes : UINT64_MAX);
  }
  if (entry.size == 0) {
    // Size 0 says nothing of a file in /proc or /sys: read what it gives,
    // in bounded memory as standard input is, and for its first
    // kDeviceBytes at most (some of them never end). An empty file reads as
    // empty all the same.
    auto stream = host::OpenStream(input.path, true, &error);
    if (!stream) return Fail(r, std::move(error));
    return StreamOf(std::move(stream), kDeviceBytes);
  }
  // One open for the head and the contents; read errors are reported.
  if (opener) {
    if (auto file = opener->OpenRegular(input.path, 0)) return file;
  }
  FileSource::Options options;
  options.keep_open = true;
  options.report_read_errors = true;
  auto file = std::make_unique<FileSource>(std::string(input.path), options);
  if (Status s = file->Open(); !s.ok()) return Fail(r, s.message());
  if (!file->regular()) return Fail(r, "changed while being opened");  // replaced since the look
  return file;
}

}  // namespace sorn::cli
