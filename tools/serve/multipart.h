// A multipart/form-data body split into its parts as it arrives, in
// bounded memory: part contents are handed on in pieces and only a
// delimiter's length of them is held back between two feeds.
#ifndef SORN_TOOLS_SERVE_MULTIPART_H_
#define SORN_TOOLS_SERVE_MULTIPART_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace sorn::serve {

// The boundary of a "multipart/form-data; boundary=..." content type.
// False with `*error` set when the type has no usable boundary (1 to 70
// characters).
bool MultipartBoundary(std::string_view content_type, std::string* boundary, std::string* error);

// True when the content type is multipart/form-data (in any letter case).
bool IsMultipartFormData(std::string_view content_type);

struct PartHeaders {
  std::string name;           // the form field's name
  bool has_filename = false;  // a file, not a plain field
  std::string filename;
  std::string content_type;
};

class MultipartSplitter {
 public:
  // Limits of one body: the header block of a part, and the parts.
  static constexpr size_t kMaxPartHeaderBytes = 8192;
  static constexpr size_t kMaxParts = 1000;

  class Handler {
   public:
    virtual ~Handler() = default;
    virtual void PartBegin(const PartHeaders& headers) = 0;
    virtual void PartData(std::string_view bytes) = 0;
    virtual void PartEnd() = 0;
  };

  MultipartSplitter(const std::string& boundary, Handler* handler);

  // Takes the next bytes of the body. False once the body is malformed;
  // error() says how, and nothing more is taken.
  bool Feed(std::string_view bytes);
  // The end of the body: false (with error()) unless the closing delimiter
  // was seen.
  bool Finish();

  const std::string& error() const { return error_; }
  size_t parts() const { return parts_; }

 private:
  enum class State { kPreamble, kAfterDelimiter, kPadding, kHeaders, kBody, kEpilogue, kFailed };
  bool Fail(std::string message);
  bool StartPart(std::string_view block);

  std::string delimiter_;  // CRLF "--" boundary
  Handler* handler_;
  State state_ = State::kPreamble;
  std::string pending_;  // bytes taken but not yet handed on
  size_t padding_ = 0;
  size_t parts_ = 0;
  std::string error_;
};

}  // namespace sorn::serve

#endif  // SORN_TOOLS_SERVE_MULTIPART_H_
