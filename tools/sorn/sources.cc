#include "sources.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "engine/scoring.h"

namespace sorn::cli {
namespace {

std::string Reason(int err) { return std::strerror(err); }

// Reads up to `n` bytes at `offset`; bytes past the end are zero, as the
// platform layer leaves them. False on a read error. `*got`: the bytes read.
bool ReadAt(int fd, uint64_t offset, char* out, size_t n, size_t* got_out = nullptr) {
  size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd, out + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  std::memset(out + got, 0, n - got);
  if (got_out) *got_out = got;
  return true;
}

class RegularFileSource : public ToolSource {
 public:
  // `size`: the size that the opener's fstat has just taken.
  RegularFileSource(int fd, uint64_t size) : fd_(fd), size_(size), size_fresh_(true) {}
  ~RegularFileSource() override { ::close(fd_); }

  uint64_t size() const override { return size_; }

  bool ReadHead(std::string* head) override {
    if (!size_fresh_ && !TakeSize()) return false;
    size_fresh_ = false;
    head->assign(static_cast<size_t>(std::min<uint64_t>(size_, kHeadBytes)), '\0');
    size_t got = 0;
    if (!Read(0, head->data(), head->size(), &got)) return false;
    // A file that the head holds whole is not read again for its contents.
    whole_ = got == size_ && size_ <= static_cast<uint64_t>(kHeadBytes);
    if (whole_) held_.assign(*head);
    return true;
  }

  bool ReadScanText(std::string* raw) override {
    if (whole_) {
      raw->assign(held_);
      return true;
    }
    if (!TakeSize()) return false;
    if (size_ > static_cast<uint64_t>(kWholeFileLimit)) {
      raw->assign(static_cast<size_t>(kWholeFileLimit) + 1, '\0');
      (*raw)[kSliceBytes] = kSliceJoin;
      return Read(0, raw->data(), kSliceBytes) &&
             Read(size_ - kSliceBytes, raw->data() + kSliceBytes + 1, kSliceBytes);
    }
    raw->assign(static_cast<size_t>(size_), '\0');
    return Read(0, raw->data(), raw->size());
  }

 private:
  bool TakeSize() {
    struct stat st;
    if (::fstat(fd_, &st) != 0) {
      error_ = Reason(errno);
      return false;
    }
    size_ = static_cast<uint64_t>(st.st_size);
    return true;
  }

  bool Read(uint64_t offset, char* out, size_t n, size_t* got = nullptr) {
    if (ReadAt(fd_, offset, out, n, got)) return true;
    error_ = Reason(errno);
    return false;
  }

  int fd_;
  uint64_t size_ = 0;
  bool size_fresh_ = false;  // size_ needs no new fstat for the head
  bool whole_ = false;       // the head read took every byte of the file
  std::string held_;         // then those bytes
};

class StreamSource : public ToolSource {
 public:
  StreamSource(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~StreamSource() override {
    if (owned_) ::close(fd_);
  }

  uint64_t size() const override { return total_; }

  bool ReadHead(std::string* head) override {
    if (!Drain()) return false;
    head->assign(first_, 0, std::min<size_t>(first_.size(), kHeadBytes));
    return true;
  }

  bool ReadScanText(std::string* raw) override {
    if (!Drain()) return false;
    if (total_ <= static_cast<uint64_t>(kWholeFileLimit)) {
      // The tail has not wrapped: it holds everything after the first slice.
      *raw = first_;
      raw->append(tail_, 0, static_cast<size_t>(total_ - first_.size()));
      return true;
    }
    raw->reserve(static_cast<size_t>(kWholeFileLimit) + 1);
    *raw = first_;
    raw->push_back(kSliceJoin);
    // The oldest byte of a full ring stands at the write position.
    raw->append(tail_, tail_pos_, tail_.size() - tail_pos_);
    raw->append(tail_, 0, tail_pos_);
    return true;
  }

 private:
  bool Drain() {
    if (drained_) return error_.empty();
    drained_ = true;
    first_.reserve(kSliceBytes);
    std::string chunk(size_t{1} << 16, '\0');
    for (;;) {
      const ssize_t r = ::read(fd_, chunk.data(), chunk.size());
      if (r < 0) {
        if (errno == EINTR) continue;
        error_ = Reason(errno);
        return false;
      }
      if (r == 0) return true;
      Keep(chunk.data(), static_cast<size_t>(r));
    }
  }

  void Keep(const char* p, size_t n) {
    total_ += n;
    const size_t to_first = std::min(n, static_cast<size_t>(kSliceBytes) - first_.size());
    first_.append(p, to_first);
    p += to_first;
    n -= to_first;
    if (n == 0) return;
    if (tail_.empty()) tail_.assign(kSliceBytes, '\0');
    const size_t ring = tail_.size();
    if (n >= ring) {  // only the last `ring` bytes of this chunk survive
      p += n - ring;
      n = ring;
    }
    const size_t run = std::min(n, ring - tail_pos_);
    std::memcpy(tail_.data() + tail_pos_, p, run);
    std::memcpy(tail_.data(), p + run, n - run);
    tail_pos_ = (tail_pos_ + n) % ring;
  }

  int fd_;
  bool owned_;
  bool drained_ = false;
  uint64_t total_ = 0;
  std::string first_;  // the first kSliceBytes bytes
  std::string tail_;   // ring over everything after them
  size_t tail_pos_ = 0;
};

}  // namespace

std::unique_ptr<ToolSource> MakeRegularFileSource(int fd, uint64_t size) {
  return std::make_unique<RegularFileSource>(fd, size);
}

std::unique_ptr<ToolSource> MakeStreamSource(int fd, bool owned) {
  return std::make_unique<StreamSource>(fd, owned);
}

}  // namespace sorn::cli
