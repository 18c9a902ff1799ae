// `sorn-pack learn`: a definition derived from sample files of one type.
#ifndef SORN_TOOLS_SORN_PACK_LEARN_H_
#define SORN_TOOLS_SORN_PACK_LEARN_H_

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "pack/pack_writer.h"

namespace sorn::packtool {

// The fewest points a learned definition may earn: two bytes at offset 0,
// or a string of four bytes.
inline constexpr int64_t kMinLearnedPoints = 2000;

struct LearnOptions {
  std::string type;
  std::string ext;          // readable text, as in the sources
  std::string mime;         // empty: no MIME field
  size_t min_run = 4;       // shortest pattern away from offset 0
  size_t max_run = 16;      // longest pattern kept (a longer run is cut)
  size_t max_patterns = 6;  // before those added to tell counter-samples apart
  size_t min_string = 6;    // shortest string
  size_t max_strings = 3;   // before those added to tell counter-samples apart
};

// One file as the library sees it: its head and its upper-cased ScanText,
// and where it came from, so that the engine can read it again: the file
// `path`, or (for SampleFromBytes) `bytes`.
struct Sample {
  std::string name;
  std::string head;
  std::string scan_text;
  std::string path;
  std::string bytes;
};

// Reads a file the way a submission and an analysis read it.
bool ReadSample(const std::string& path, Sample* sample);
Sample SampleFromBytes(std::string name, std::string bytes);

struct Learned {
  DefinitionSource definition;
  std::vector<int32_t> sample_points;   // by the library's engine, one per sample
  std::vector<int32_t> counter_points;  // likewise; > 0 means it matches too
};

// Derives the definition: runs of bytes that stand at the same offsets in
// every sample's head become patterns (the run at offset 0 first), strings
// common to every sample's ScanText become strings; patterns and strings
// that counter-samples lack are preferred, and more are added while a
// counter-sample still matches. False with `*error` set when the samples
// share no byte at the same offset.
bool LearnDefinition(const std::vector<Sample>& samples, const std::vector<Sample>& counters,
                     const LearnOptions& options, Learned* out, std::string* error);

// The points of `def` for a sample, scored by the library's engine.
int32_t ScoreWithEngine(const DefinitionSource& def, const Sample& sample);

// Exit status: 0 learned, no counter-sample matches; 1 learned, but some
// counter-sample matches too; 2 nothing learned (bad arguments, unreadable
// files, nothing in common).
int RunLearn(const std::vector<std::string>& samples, const std::vector<std::string>& counters,
             const LearnOptions& options, std::ostream& out, std::ostream& err);

}  // namespace sorn::packtool

#endif  // SORN_TOOLS_SORN_PACK_LEARN_H_
