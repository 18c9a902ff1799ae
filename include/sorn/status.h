// sorn::Status: what went wrong, with a reason, inside SornLib and its C++
// face. The four exported C functions map it to their 0/1 results; the
// tools print its message.
#ifndef SORN_STATUS_H_
#define SORN_STATUS_H_

#include <cstdint>
#include <string>
#include <utility>

namespace sorn {

class Status {
 public:
  enum class Code : uint8_t {
    kOk,
    kCannotOpen,       // the file (or pack) could not be opened
    kReadError,        // opened, but a read failed
    kNotAPack,         // the bytes are not a definitions pack
    kDamaged,          // a pack cut short or damaged (read strictly: PackLoadOptions)
    kTooLarge,         // more than can be held (a pack beyond memory)
    kInvalidArgument,  // a call that cannot be carried out as asked
  };

  Status() = default;  // success
  Status(Code code, std::string message) : code_(code), message_(std::move(message)) {}

  static Status CannotOpen(std::string message) { return {Code::kCannotOpen, std::move(message)}; }
  static Status ReadError(std::string message) { return {Code::kReadError, std::move(message)}; }
  static Status NotAPack(std::string message) { return {Code::kNotAPack, std::move(message)}; }
  static Status Damaged(std::string message) { return {Code::kDamaged, std::move(message)}; }
  static Status TooLarge(std::string message) { return {Code::kTooLarge, std::move(message)}; }
  static Status InvalidArgument(std::string message) {
    return {Code::kInvalidArgument, std::move(message)};
  }

  bool ok() const { return code_ == Code::kOk; }
  Code code() const { return code_; }
  // One line without the name of what failed: "No such file or directory".
  const std::string& message() const { return message_; }

 private:
  Code code_ = Code::kOk;
  std::string message_;
};

}  // namespace sorn

#endif  // SORN_STATUS_H_
