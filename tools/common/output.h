// The output formats: text lines, JSON Lines and CSV, and the summary table.
// Every host writes through these, so that a report reads the same in
// sorn, the server and the Python package.
#ifndef SORN_TOOLS_COMMON_OUTPUT_H_
#define SORN_TOOLS_COMMON_OUTPUT_H_

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "report.h"

namespace sorn::cli {

// Standard output could not take what was written; what() is the reason.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class OutputFormat { kText, kJson, kCsv };
enum class Field { kAll, kMime, kExt, kEncoding };  // one field of the best candidate

// What a writer shows.
struct OutputOptions {
  OutputFormat format = OutputFormat::kText;
  Field field = Field::kAll;
  bool brief = false;          // no file name (text)
  int32_t top = 1;             // candidates shown; 0: every one
  bool multi_line = false;     // candidates indented under the file (text)
  bool explain = false;        // why each candidate shown matched
  bool check_ext = false;      // mark a name whose extension fits no candidate
  bool mime_encoding = false;  // with Field::kMime: "TYPE; charset=ENCODING"
};

// Where a writer's bytes go: a stream, or a string that collects them.
class Sink {
 public:
  explicit Sink(std::FILE* file) : file_(file) {}
  explicit Sink(std::string* text) : text_(text) {}
  // Throws OutputError when the stream refuses the bytes (a full disk, a
  // closed pipe), so that a run ends at once rather than a million files on.
  void Put(std::string_view bytes);

 private:
  std::FILE* file_ = nullptr;
  std::string* text_ = nullptr;
};

class Output {
 public:
  virtual ~Output() = default;
  // Writes one report; a report with nothing to say on standard output
  // (an error, which goes to standard error) writes nothing in text.
  virtual void Write(const Report& report) = 0;
};

// A writer of `options.format`; a CSV writer puts its header line first.
std::unique_ptr<Output> MakeOutput(const OutputOptions& options, Sink sink);

// How many candidates a format shows: 0 means every one.
int32_t CandidatesShown(const OutputOptions& options);

// The name a report goes by: the path, or "(standard input)" in text.
std::string DisplayName(const Report& report);

// One candidate as "TYPE (EXT, MIME)", fields readable through the pack's
// code page.
std::string Describe(const Format& format);

// The row of the summary table a report counts in: the type of its best
// candidate with its extension, or its kind ("(unreadable)", "(folder)").
std::string SummaryKey(const Report& report);

// Counts of reports by the type of their best candidate (or their kind).
class Summary {
 public:
  void Add(const Report& report);
  void Print(std::FILE* out) const;

 private:
  std::map<std::string, size_t> counts_;
  size_t total_ = 0;
};

}  // namespace sorn::cli

#endif  // SORN_TOOLS_COMMON_OUTPUT_H_
