/*
 * Identifies the files of a request body while it arrives, in a buffer and a stream borrowed from
 * BodySpaces. Begin picks one of three ways: a raw body kept whole, a raw body streamed, or a
 * multipart body whose splitter calls back PartBegin, PartData and PartEnd for each part. Bytes
 * come in through Feed, or for raw bodies also through Room and then Received, and Finish gives
 * the answer. A refusal is kept in refusal_, where a status other than 200 marks the upload as
 * failed.
 */
#include "upload.h"

#include <algorithm>
#include <cstring>

namespace sorn::serve {

std::unique_ptr<BodySpace> BodySpaces::Take() {
  {
    std::lock_guard lock(mu_);
    if (!idle_.empty()) {
      std::unique_ptr<BodySpace> space = std::move(idle_.back());
      // The space given back last is taken first, as its pages are the likeliest to be still in
      // memory.
      idle_.pop_back();
      return space;
    }
  }
  // Made outside the lock, so a large allocation doesn't hold up other threads.
  return std::make_unique<BodySpace>();
}

void BodySpaces::Give(std::unique_ptr<BodySpace> space) {
  std::lock_guard lock(mu_);
  if (idle_.size() < keep_) idle_.push_back(std::move(space));
}

Upload::Upload(const IdentifyParams& params, std::shared_ptr<const LoadedPack> pack,
               Metrics* metrics, BodySpaces* spaces)
    : params_(params), pack_(std::move(pack)), metrics_(metrics), spaces_(spaces) {}

Upload::~Upload() {
  // The space goes back however the upload ended, so `spaces_` must outlive every Upload.
  if (space_) spaces_->Give(std::move(space_));
}

StreamSource* Upload::FreshStream() {
  if (!space_) space_ = spaces_->Take();
  // All files of a body share this one stream, so a part has to be identified before the next one
  // restarts it.
  space_->stream.Restart();
  return &space_->stream;
}

std::unique_ptr<Upload> Upload::Begin(std::string_view content_type, const IdentifyParams& params,
                                      std::shared_ptr<const LoadedPack> pack, Metrics* metrics,
                                      BodySpaces* spaces, std::optional<uint64_t> length,
                                      Reply* refusal) {
  std::unique_ptr<Upload> u(new Upload(params, std::move(pack), metrics, spaces));
  if (!IsMultipartFormData(content_type)) {
    u->space_ = spaces->Take();
    // A body of exactly kWholeFileLimit bytes is still kept whole; one of unknown length is
    // streamed.
    u->whole_ = length && *length <= kWholeFileLimit;
    if (!u->whole_) u->stream_ = u->FreshStream();
    u->has_name_ = params.has_name;
    u->name_ = params.name;
    return u;
  }
  if (params.has_name) {
    *refusal = ErrorReply(400,
                          "name= is for a raw body; the parts of a multipart body carry "
                          "their own file names");
    return nullptr;
  }
  std::string boundary, error;
  if (!MultipartBoundary(content_type, &boundary, &error)) {
    *refusal = ErrorReply(400, error);
    return nullptr;
  }
  // The base class is private, so the conversion must happen here: make_unique could not do it.
  // The splitter keeps calling this object, which therefore stays at its address on the heap.
  MultipartSplitter::Handler* parts = u.get();
  u->splitter_ = std::make_unique<MultipartSplitter>(boundary, parts);
  return u;
}

bool Upload::Refuse(int status, const std::string& message) {
  refusal_ = ErrorReply(status, message);
  return false;
}

bool Upload::Feed(std::string_view bytes) {
  if (refusal_.status != 200) return false;
  if (!splitter_) {
    if (!whole_) {
      stream_->Feed(bytes);
      return true;
    }
    // Room may offer less than is left, or switch from whole to streamed midway, so it is asked
    // again for each piece.
    while (!bytes.empty()) {
      size_t room = 0;
      char* at = Room(&room);
      const size_t n = std::min(room, bytes.size());
      std::memcpy(at, bytes.data(), n);
      Received(n);
      bytes.remove_prefix(n);
    }
    return true;
  }
  if (!splitter_->Feed(bytes))
    return Refuse(400, "malformed multipart body: " + splitter_->error());
  return true;
}

// For raw bodies only, as a multipart one may have no space yet. While the body is kept whole, the
// room begins after the bytes held; once it is streamed, the full buffer is offered anew each
// time.
char* Upload::Room(size_t* n) {
  if (whole_ && held_ == kWholeFileLimit) {
    // More than its length said (never from a parser that holds a body to
    // its length): the rest streams, as a body of no known length does.
    whole_ = false;
    stream_ = FreshStream();
    // The bytes held must enter the stream before the buffer is handed out again from its start.
    stream_->Feed(std::string_view(space_->bytes.get(), held_));
  }
  // A streamed body passes through the space on its way into the stream.
  *n = whole_ ? kWholeFileLimit - held_ : kWholeFileLimit;
  return space_->bytes.get() + (whole_ ? held_ : 0);
}

// `n` may not exceed the room last offered. A whole body only needs the count, since its bytes are
// already in place.
void Upload::Received(size_t n) {
  if (whole_) {
    held_ += n;
  } else {
    stream_->Feed(std::string_view(space_->bytes.get(), n));
  }
}

void Upload::PartBegin(const PartHeaders& h) {
  // A part is a file when it has a file name; the others are form fields.
  if (!h.has_filename) return;
  // A set `stream_` also marks the current part as a file; PartData and PartEnd do nothing while
  // it is null.
  stream_ = FreshStream();
  // A part with filename="" is still a file, but is identified without a name.
  has_name_ = !h.filename.empty();
  name_ = h.filename;
}

void Upload::PartData(std::string_view bytes) {
  if (stream_) stream_->Feed(bytes);
}

void Upload::PartEnd() {
  if (!stream_) return;
  stream_->Finish();
  const cli::Report r =
      IdentifyReport(*stream_, has_name_ ? &name_ : nullptr, params_, *pack_, metrics_);
  if (!files_.empty()) files_ += ',';
  AppendRecord(r, params_, *pack_, &files_);
  files_.pop_back();  // the line's newline
  stream_ = nullptr;
}

Reply Upload::Finish() {
  if (refusal_.status != 200) return refusal_;
  Reply reply;
  reply.pack_sha256 = pack_->sha256;
  if (!splitter_) {
    MemorySource whole(std::string_view(space_->bytes.get(), held_));
    // Only a streamed body needs its stream finished; `whole` is then left unused.
    if (!whole_) stream_->Finish();
    Source& source = whole_ ? static_cast<Source&>(whole) : *stream_;
    const cli::Report r =
        IdentifyReport(source, has_name_ ? &name_ : nullptr, params_, *pack_, metrics_);
    AppendRecord(r, params_, *pack_, &reply.body);
    return reply;
  }
  if (!splitter_->Finish()) {
    Refuse(400, "malformed multipart body: " + splitter_->error());
    return refusal_;
  }
  // Each file part adds a record, so an empty text means that none was seen.
  if (files_.empty()) {
    Refuse(400, "the multipart body holds no file (no part with a file name)");
    return refusal_;
  }
  reply.body = "{\"files\":[" + files_ + "]}\n";
  return reply;
}

}  // namespace sorn::serve
