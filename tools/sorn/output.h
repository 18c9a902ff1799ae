// The output formats: text lines, JSON Lines and CSV, and the summary table.
#ifndef SORN_TOOLS_SORN_OUTPUT_H_
#define SORN_TOOLS_SORN_OUTPUT_H_

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "args.h"
#include "report.h"

namespace sorn::cli {

// Standard output could not take what was written; what() is the reason.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Output {
 public:
  virtual ~Output() = default;
  // Writes one report; a report with nothing to say on standard output
  // (an error, which goes to standard error) writes nothing in text.
  virtual void Write(const Report& report) = 0;
};

std::unique_ptr<Output> MakeOutput(const Options& options, std::FILE* out);

// How many candidates a format shows: 0 means every one.
int32_t CandidatesShown(const Options& options);

// The name a report goes by: the path, or "(standard input)" in text.
std::string DisplayName(const Report& report);

// One candidate as "TYPE (EXT, MIME)", fields readable through the pack's
// code page.
std::string Describe(const Format& format);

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

#endif  // SORN_TOOLS_SORN_OUTPUT_H_
