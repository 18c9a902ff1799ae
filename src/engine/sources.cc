// The sources of sorn/source.h: named files through the platform layer,
// bytes in memory, and streams kept in bounded memory.
#include <algorithm>
#include <cstring>

#include "platform/platform.h"
#include "sorn/source.h"

namespace sorn {
namespace {

platform::FileHandle HandleOf(intptr_t os_handle, bool regular) {
  platform::FileHandle h;
  h.os_handle = os_handle;
  h.disk_file = regular;
  return h;
}

// Copies what `bytes` holds of [offset, offset + n) into `out`, zero past
// its end.
size_t CopyOut(std::string_view bytes, uint64_t offset, char* out, size_t n) {
  const size_t have = offset < bytes.size() ? std::min<size_t>(n, bytes.size() - offset) : 0;
  if (have > 0) std::memcpy(out, bytes.data() + offset, have);
  if (n > have) std::memset(out + have, 0, n - have);  // `out` may be null when n is 0
  return have;
}

}  // namespace

// --- FileSource -------------------------------------------------------------

FileSource::FileSource(std::string name) : FileSource(std::move(name), Options()) {}

FileSource::FileSource(std::string name, Options options)
    : name_(std::move(name)), options_(options) {}

FileSource::~FileSource() { Close(); }

void FileSource::Close() {
  if (!open_) return;
  platform::FileHandle h = HandleOf(handle_, regular_);
  platform::Close(&h);
  open_ = false;
  handle_ = -1;
}

Status FileSource::Open() {
  if (open_) return Status();
  platform::FileHandle h;
  int error = 0;
  const platform::NameText text =
      options_.system_code_page ? platform::NameText::kSystem : platform::NameText::kUtf8;
  if (!platform::Open(name_, &h, &error, text)) {
    return Status::CannotOpen(platform::ErrorText(error));
  }
  handle_ = h.os_handle;
  regular_ = h.disk_file;
  size_fresh_ = h.size_known;
  size_at_open_ = h.size;
  open_ = true;
  position_ = 0;
  return Status();
}

Status FileSource::Size(uint64_t* size) {
  if (Status s = Open(); !s.ok()) return s;
  if (size_fresh_) {
    size_fresh_ = false;
    *size = size_at_open_;
  } else {
    *size = platform::Size(HandleOf(handle_, regular_));
  }
  return Status();
}

Status FileSource::ReadAt(uint64_t offset, char* out, size_t n, size_t* got) {
  *got = 0;
  if (n == 0) return Status();
  const platform::FileHandle h = HandleOf(handle_, regular_);
  // Positions move only when a read starts elsewhere than the last ended,
  // so a head read right after the open is one read call.
  if (offset != position_) {
    platform::SetPosition(h, offset);
    position_ = offset;
  }
  int error = 0;
  *got = platform::Read(h, reinterpret_cast<uint8_t*>(out), n, &error);
  position_ += *got;
  if (error != 0) {
    if (options_.report_read_errors) {
      return Status::ReadError(platform::ErrorText(error));
    }
    // What a read that fails silently leaves (docs/identification.md, "Reads
    // that fail"), so that callers need not prepare their buffers.
    std::memset(out + *got, ' ', n - *got);
  }
  return Status();
}

void FileSource::Release() {
  if (!options_.keep_open) Close();
}

// --- MemorySource -----------------------------------------------------------

std::unique_ptr<MemorySource> MemorySource::Holding(std::string bytes) {
  auto source = std::make_unique<MemorySource>(std::string_view());
  source->held_ = std::move(bytes);
  source->bytes_ = source->held_;
  return source;
}

Status MemorySource::Size(uint64_t* size) {
  *size = bytes_.size();
  return Status();
}

Status MemorySource::ReadAt(uint64_t offset, char* out, size_t n, size_t* got) {
  *got = CopyOut(bytes_, offset, out, n);
  return Status();
}

// --- StreamSource -----------------------------------------------------------

void StreamSource::Feed(std::string_view bytes) {
  if (finished_) return;
  total_ += bytes.size();
  const size_t to_first = std::min(bytes.size(), static_cast<size_t>(kSliceBytes) - first_.size());
  first_.append(bytes.data(), to_first);
  bytes.remove_prefix(to_first);
  if (bytes.empty()) return;
  if (ring_.empty()) ring_.assign(static_cast<size_t>(kSliceBytes), '\0');
  const size_t ring = ring_.size();
  if (bytes.size() >= ring) {  // only the last `ring` bytes of this piece survive
    bytes.remove_prefix(bytes.size() - ring);
    ring_pos_ = 0;
  }
  const size_t run = std::min(bytes.size(), ring - ring_pos_);
  std::memcpy(ring_.data() + ring_pos_, bytes.data(), run);
  std::memcpy(ring_.data(), bytes.data() + run, bytes.size() - run);
  ring_pos_ = (ring_pos_ + bytes.size()) % ring;
}

void StreamSource::Finish(Status status) {
  if (finished_) return;
  finished_ = true;
  status_ = std::move(status);
}

void StreamSource::Restart() {
  finished_ = false;
  status_ = Status();
  total_ = 0;
  first_.clear();
  ring_pos_ = 0;  // the ring's old bytes lie past total_ and are never read
}

Status StreamSource::Size(uint64_t* size) {
  if (!finished_ && reader_) {
    std::string piece(size_t{1} << 16, '\0');
    for (;;) {
      size_t got = 0;
      Status s = reader_(piece.data(), piece.size(), &got);
      if (!s.ok()) {
        Finish(std::move(s));
        break;
      }
      if (got == 0) {
        Finish();
        break;
      }
      Feed(std::string_view(piece.data(), got));
    }
  }
  if (!finished_) return Status::InvalidArgument("the stream has not ended");
  if (!status_.ok()) return status_;
  *size = total_;
  return Status();
}

Status StreamSource::ReadAt(uint64_t offset, char* out, size_t n, size_t* got) {
  *got = 0;
  const uint64_t end = std::min<uint64_t>(offset + n, total_);
  // Zeros past the end only: what lies before it is copied over.
  const size_t held = offset >= end ? 0 : static_cast<size_t>(end - offset);
  std::memset(out + held, 0, n - held);
  if (offset >= end) return Status();
  // The ring holds the bytes [tail_start, total_), oldest first from
  // ring_pos_ once it has wrapped.
  const uint64_t in_ring = total_ - first_.size();
  const uint64_t tail_start = total_ - std::min<uint64_t>(in_ring, ring_.size());
  for (uint64_t at = offset; at < end;) {
    size_t run = 0;
    if (at < first_.size()) {
      run = static_cast<size_t>(std::min<uint64_t>(end, first_.size()) - at);
      std::memcpy(out + (at - offset), first_.data() + at, run);
    } else if (at >= tail_start) {
      const uint64_t oldest = in_ring > ring_.size() ? ring_pos_ : 0;
      const size_t slot = static_cast<size_t>((oldest + (at - tail_start)) % ring_.size());
      run = static_cast<size_t>(std::min<uint64_t>(end - at, ring_.size() - slot));
      std::memcpy(out + (at - offset), ring_.data() + slot, run);
    } else {
      std::memset(out + (at - offset), 0, static_cast<size_t>(end - at));
      return Status::ReadError("the stream's middle is not kept");
    }
    at += run;
    *got += run;
  }
  return Status();
}

}  // namespace sorn
