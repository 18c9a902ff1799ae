// POST /v1/identify: a body identified as it arrives. A raw body is one
// file; a multipart/form-data body holds files in its parts that carry a
// file name (other parts are form fields and are passed over). Each file is
// fed through a StreamSource, which keeps its head and tail only, so an
// upload of any size takes at most about 10 MiB while it is read.
#ifndef SORN_TOOLS_SERVE_UPLOAD_H_
#define SORN_TOOLS_SERVE_UPLOAD_H_

#include <memory>
#include <string>
#include <string_view>

#include "answers.h"
#include "multipart.h"

namespace sorn::serve {

class Upload final : private MultipartSplitter::Handler {
 public:
  // An upload of a body of `content_type`, or nullptr with `*refusal` set
  // (a multipart type without a boundary, a name for a multipart body).
  static std::unique_ptr<Upload> Begin(std::string_view content_type, const IdentifyParams& params,
                                       std::shared_ptr<const LoadedPack> pack, Metrics* metrics,
                                       Reply* refusal);

  // The next bytes of the body. False when the body cannot be taken further
  // (a malformed multipart body): refusal() is then the answer.
  bool Feed(std::string_view bytes);
  // The end of the body: the record of a raw body, {"files": [records]} for
  // a multipart one, or the refusal of a malformed body.
  Reply Finish();

  const Reply& refusal() const { return refusal_; }

 private:
  Upload(const IdentifyParams& params, std::shared_ptr<const LoadedPack> pack, Metrics* metrics);

  void PartBegin(const PartHeaders& headers) override;
  void PartData(std::string_view bytes) override;
  void PartEnd() override;
  bool Refuse(int status, const std::string& message);

  IdentifyParams params_;
  std::shared_ptr<const LoadedPack> pack_;
  Metrics* metrics_;
  std::unique_ptr<MultipartSplitter> splitter_;  // multipart bodies only
  std::unique_ptr<StreamSource> stream_;         // the file being received
  bool has_name_ = false;
  std::string name_;
  std::string files_;  // the records of the files so far, separated by commas
  Reply refusal_;
};

}  // namespace sorn::serve

#endif  // SORN_TOOLS_SERVE_UPLOAD_H_
