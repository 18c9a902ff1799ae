#include "upload.h"

namespace sorn::serve {

Upload::Upload(const IdentifyParams& params, std::shared_ptr<const LoadedPack> pack,
               Metrics* metrics)
    : params_(params), pack_(std::move(pack)), metrics_(metrics) {}

std::unique_ptr<Upload> Upload::Begin(std::string_view content_type, const IdentifyParams& params,
                                      std::shared_ptr<const LoadedPack> pack, Metrics* metrics,
                                      Reply* refusal) {
  std::unique_ptr<Upload> u(new Upload(params, std::move(pack), metrics));
  if (!IsMultipartFormData(content_type)) {
    u->stream_ = std::make_unique<StreamSource>();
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
    stream_->Feed(bytes);
    return true;
  }
  if (!splitter_->Feed(bytes))
    return Refuse(400, "malformed multipart body: " + splitter_->error());
  return true;
}

void Upload::PartBegin(const PartHeaders& h) {
  // A part is a file when it has a file name; the others are form fields.
  if (!h.has_filename) return;
  stream_ = std::make_unique<StreamSource>();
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
  stream_.reset();
}

Reply Upload::Finish() {
  if (refusal_.status != 200) return refusal_;
  Reply reply;
  reply.pack_sha256 = pack_->sha256;
  if (!splitter_) {
    stream_->Finish();
    const cli::Report r =
        IdentifyReport(*stream_, has_name_ ? &name_ : nullptr, params_, *pack_, metrics_);
    AppendRecord(r, params_, *pack_, &reply.body);
    return reply;
  }
  if (!splitter_->Finish()) {
    Refuse(400, "malformed multipart body: " + splitter_->error());
    return refusal_;
  }
  if (files_.empty()) {
    Refuse(400, "the multipart body holds no file (no part with a file name)");
    return refusal_;
  }
  reply.body = "{\"files\":[" + files_ + "]}\n";
  return reply;
}

}  // namespace sorn::serve
