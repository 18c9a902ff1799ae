// What the end-to-end tests of sorn share: running the built sorn, reading
// its output, and a small pack whose answers are known.
#ifndef SORN_TESTS_TOOLS_SORN_CLI_SUPPORT_H_
#define SORN_TESTS_TOOLS_SORN_CLI_SUPPORT_H_

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "pack/pack_format.h"
#include "process.h"
#include "support/test_support.h"

namespace sorn::testing {

using nlohmann::json;
using pack::Tag;

inline const std::string kSorn = SORN_BINARY;
inline const std::string kSamples = SORN_SAMPLES_DIR;

inline Outcome Sorn(const std::vector<std::string>& args, const std::string& input = "") {
  return RunProgram(kSorn, args, input);
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline std::vector<json> JsonLines(const std::string& text) {
  std::vector<json> objects;
  for (const std::string& line : Lines(text)) objects.push_back(json::parse(line));
  return objects;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A pack whose answers are known: for "ALPHA..." Alpha (2000 points) and
// A (1000); Tail-marked (6000) when "TAILMARK" is in the contents too, and
// Middle-marked (5000) when "MIDDLE" is.
class FixtureTest : public ::testing::Test {
 protected:
  FixtureTest() {
    pack_ = dir_.Write(
        "fixture.SRN",
        Pack(
            {Def("Alpha document", "ALP").Field(Tag::kMime, "application/x-alpha").Pattern(0, "AL"),
             Def("A-led data", "A").Pattern(0, "A"),
             Def("Tail-marked data", "TLM")
                 .Field(Tag::kMime, "application/x-tail")
                 .Field(Tag::kPuid, "fmt/9999 x-fmt/1")
                 .Pattern(0, "AL")
                 .String("TAILMARK"),
             Def("Middle-marked data", "MID").Pattern(0, "AL").String("MIDDLE")}));
  }

  Outcome Run(std::vector<std::string> args, const std::string& input = "") {
    // The fixture pack's two-byte patterns are weak evidence, which the text
    // layer would overrule for these text fixtures: it is tested on its own.
    args.insert(args.begin(), {"--pack", pack_, "--pack-only"});
    return Sorn(args, input);
  }

  TempDir dir_;
  std::string pack_;
};

}  // namespace sorn::testing

#endif  // SORN_TESTS_TOOLS_SORN_CLI_SUPPORT_H_
