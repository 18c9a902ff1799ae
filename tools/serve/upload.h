// POST /v1/identify: a body identified as it arrives. A raw body is one
// file; a multipart/form-data body holds files in its parts that carry a
// file name (other parts are form fields and are passed over). Each file is
// fed through a StreamSource, which keeps its head and tail only, so an
// upload of any size takes at most about 10 MiB while it is read; a raw body
// of a length known to be at most that is received whole instead, and
// identified as a file of those bytes (which is the same answer).
#ifndef SORN_TOOLS_SERVE_UPLOAD_H_
#define SORN_TOOLS_SERVE_UPLOAD_H_

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answers.h"
#include "multipart.h"

namespace sorn::serve {

// Room for bodies, kept from one request to the next: a large upload is
// received into memory whose pages a request before it has already touched,
// rather than into memory taken and given back (and faulted in afresh) each
// time. As many are kept as there are threads to receive into them.
struct BodySpace {
  // A raw body of at most kWholeFileLimit bytes, whole: identified as a
  // file of those bytes is; a larger one passes through it into `stream`.
  std::unique_ptr<char[]> bytes{new char[kWholeFileLimit]};
  StreamSource stream;  // a body or a part that does not fit
};

class BodySpaces {
 public:
  explicit BodySpaces(size_t keep) : keep_(keep) {}
  std::unique_ptr<BodySpace> Take();
  void Give(std::unique_ptr<BodySpace> space);

 private:
  std::mutex mu_;
  std::vector<std::unique_ptr<BodySpace>> idle_;
  size_t keep_;
};

class Upload final : private MultipartSplitter::Handler {
 public:
  // An upload of a body of `content_type`, `length` bytes when that is
  // known (a raw body of that many may be received through Room), received
  // into room from `spaces`; or nullptr with `*refusal` set (a multipart
  // type without a boundary, a name for a multipart body).
  static std::unique_ptr<Upload> Begin(std::string_view content_type, const IdentifyParams& params,
                                       std::shared_ptr<const LoadedPack> pack, Metrics* metrics,
                                       BodySpaces* spaces, std::optional<uint64_t> length,
                                       Reply* refusal);
  ~Upload() override;

  // The next bytes of the body. False when the body cannot be taken further
  // (a malformed multipart body): refusal() is then the answer.
  bool Feed(std::string_view bytes);

  // A raw body: where its next bytes may be received, `*n` bytes of room
  // (at least 1), and the count received there. Feed and these may be
  // mixed.
  bool raw() const { return !splitter_; }
  char* Room(size_t* n);
  void Received(size_t n);
  // The end of the body: the record of a raw body, {"files": [records]} for
  // a multipart one, or the refusal of a malformed body.
  Reply Finish();

  const Reply& refusal() const { return refusal_; }

 private:
  Upload(const IdentifyParams& params, std::shared_ptr<const LoadedPack> pack, Metrics* metrics,
         BodySpaces* spaces);
  // The stream of the space, begun afresh (the space taken at the first).
  StreamSource* FreshStream();

  void PartBegin(const PartHeaders& headers) override;
  void PartData(std::string_view bytes) override;
  void PartEnd() override;
  bool Refuse(int status, const std::string& message);

  IdentifyParams params_;
  std::shared_ptr<const LoadedPack> pack_;
  Metrics* metrics_;
  BodySpaces* spaces_;
  std::unique_ptr<BodySpace> space_;
  std::unique_ptr<MultipartSplitter> splitter_;  // multipart bodies only
  // A raw body kept whole in space_->bytes: the bytes received so far.
  bool whole_ = false;
  size_t held_ = 0;
  StreamSource* stream_ = nullptr;  // the file being received, in space_
  bool has_name_ = false;
  std::string name_;
  std::string files_;  // the records of the files so far, separated by commas
  Reply refusal_;
};

}  // namespace sorn::serve

#endif  // SORN_TOOLS_SERVE_UPLOAD_H_
