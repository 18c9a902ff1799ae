// JSON text written straight into a string, value by value, with no tree
// of objects in between: the records of `sorn --json` and of every other
// host, and the server's answers. The bytes are those of nlohmann-json's
// compact dump with ill-formed UTF-8 replaced, which is what the tools have
// always printed: no blank anywhere; '"', '\\' and the control characters
// escaped ("\b \t \n \f \r", the others "\u00hh" in lower-case hex), every
// other byte as it stands (non-ASCII characters are not escaped); each
// ill-formed UTF-8 sequence (its longest start that some character could
// begin with, or a byte that no character begins with) becomes U+FFFD;
// numbers as that library writes them (a double's shortest digits by its
// own algorithm, "0.0" and "1e+23" forms; null for what is not finite).
#ifndef SORN_TOOLS_COMMON_JSON_WRITER_H_
#define SORN_TOOLS_COMMON_JSON_WRITER_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace sorn::cli {

// Where a record's values go, in the order written: a value after Key is a
// member of the object it stands in, any other value an item of the array
// it stands in. JsonWriter writes text; the Python package makes its
// objects through the same calls.
class JsonSink {
 public:
  virtual ~JsonSink() = default;
  virtual void BeginObject() = 0;
  virtual void EndObject() = 0;
  virtual void BeginArray() = 0;
  virtual void EndArray() = 0;
  virtual void Key(std::string_view key) = 0;
  virtual void String(std::string_view bytes) = 0;  // any bytes
  virtual void Int(int64_t value) = 0;
  virtual void Uint(uint64_t value) = 0;
  virtual void Double(double value) = 0;
  virtual void Bool(bool value) = 0;
  virtual void Null() = 0;
};

// Appends to `*out`, which it does not own; a sequence of calls that makes
// one value makes valid JSON.
class JsonWriter final : public JsonSink {
 public:
  explicit JsonWriter(std::string* out) : out_(out) {}

  void BeginObject() override { Open('{'); }
  void EndObject() override { Close('}'); }
  void BeginArray() override { Open('['); }
  void EndArray() override { Close(']'); }
  void Key(std::string_view key) override;
  void String(std::string_view bytes) override;
  void Int(int64_t value) override;
  void Uint(uint64_t value) override;
  void Double(double value) override;
  void Bool(bool value) override { Literal(value ? "true" : "false"); }
  void Null() override { Literal("null"); }

  // Members (or items) that a JsonWriter wrote, put in as they stand.
  void Written(std::string_view json) { Literal(json); }

 private:
  void Separate() {
    if (comma_) out_->push_back(',');
  }
  void Open(char c) {
    Separate();
    out_->push_back(c);
    comma_ = false;
  }
  void Close(char c) {
    out_->push_back(c);
    comma_ = true;
  }
  void Literal(std::string_view text) {
    Separate();
    out_->append(text);
    comma_ = true;
  }

  std::string* out_;
  bool comma_ = false;  // the next member or item follows another
};

// `bytes` as a JSON string, quotes included, appended to `*out`.
void AppendJsonString(std::string_view bytes, std::string* out);

// `value` as a JSON number (null when it is not finite), appended.
void AppendJsonDouble(double value, std::string* out);

}  // namespace sorn::cli

#endif  // SORN_TOOLS_COMMON_JSON_WRITER_H_
