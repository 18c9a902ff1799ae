/*
 * Derives a definition from sample files: byte runs at fixed offsets in their heads become
 * patterns, and substrings shared by their upper-cased scan texts become strings. LearnDefinition
 * ranks both by how many counter-samples lack them, picks within the option limits, and holds the
 * choice to a minimum of estimated points. It then scores the definition with the library's own
 * engine, first against the counter-samples, adding runs or strings where these still match, then
 * against the samples, which must all match. RunLearn reads the files, calls it, and prints the
 * scores and the definition as source text.
 */
#include "learn.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>

#include "dump.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "pack/pack_format.h"
#include "pack/pack_reader.h"
#include "pack/records.h"
#include "text/text_codec.h"

namespace sorn::packtool {
namespace {

// The string candidates come from one MiB of the smallest sample's ScanText.
constexpr size_t kStringSearchWindow = 1 << 20;
constexpr size_t kMaxStringBytes = 32;
// Tested between stretches of text, so one stretch that splits into several strings can take the
// count past it.
constexpr size_t kMaxStringCandidates = 256;
// Each verification searches every other ScanText, up to 10 MiB each.
constexpr size_t kMaxVerifications = 256;

// Why a learned string may be a detail of these samples rather than of
// their type (a name, an address, a place), or "".
std::string PersonalDetail(std::string_view s) {
  const size_t at = s.find('@');
  if (at != std::string_view::npos && at > 0 && s.find('.', at) != std::string_view::npos) {
    return "an e-mail address";
  }
  for (const char* home : {"/HOME/", "/USERS/", "\\USERS\\", "\\DOCUMENTS AND SETTINGS\\"}) {
    if (s.find(home) != std::string_view::npos) return "a path in a home folder";
  }
  if (s.find("HTTP://") != std::string_view::npos || s.find("HTTPS://") != std::string_view::npos) {
    return "a web address";
  }
  // Digits in a date's shape: 2024-05-01, 2024:05:01, 01/05/2024.
  for (size_t i = 0; i + 10 <= s.size(); ++i) {
    auto digits = [&](size_t from, size_t n) {
      return std::all_of(s.begin() + static_cast<std::ptrdiff_t>(from),
                         s.begin() + static_cast<std::ptrdiff_t>(from + n),
                         [](char c) { return c >= '0' && c <= '9'; });
    };
    // Both shapes fill the ten bytes that the loop guarantees: 4+1+2+1+2 and 2+1+2+1+4. The second
    // separator must equal the first, so 2024-05:01 is no date.
    const bool ymd = digits(i, 4) && (s[i + 4] == '-' || s[i + 4] == ':') && digits(i + 5, 2) &&
                     s[i + 7] == s[i + 4] && digits(i + 8, 2);
    const bool dmy =
        digits(i, 2) && s[i + 2] == '/' && digits(i + 3, 2) && s[i + 5] == '/' && digits(i + 6, 4);
    if (ymd || dmy) return "a date";
  }
  return "";
}

// A stretch of bytes at a fixed offset in the head; HasAt casts the offset to an unsigned type, so
// it must not be negative.
struct Run {
  int32_t offset;
  std::string bytes;
};

bool Contains(ByteView hay, ByteView needle) {
  if (needle.size() > hay.size()) return false;
  const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end());
  return std::search(hay.begin(), hay.end(), searcher) != hay.end();
}

// The length test comes first because compare throws when the offset lies past the end of a short
// head.
bool HasAt(const std::string& head, const Run& run) {
  return static_cast<size_t>(run.offset) + run.bytes.size() <= head.size() &&
         head.compare(static_cast<size_t>(run.offset), run.bytes.size(), run.bytes) == 0;
}

// An empty view counts as uniform, and its s[0] is never read.
bool Uniform(ByteView s) {
  return std::all_of(s.begin(), s.end(), [&](char c) { return c == s[0]; });
}

size_t Printable(ByteView s) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x7F;
  }));
}

// Runs of bytes equal in every head at the same offsets, cut to max_run.
std::vector<Run> CommonRuns(const std::vector<Sample>& samples, size_t max_run) {
  size_t n = kHeadBytes;
  for (const Sample& s : samples) n = std::min(n, s.head.size());
  std::vector<Run> runs;
  size_t i = 0;
  while (i < n) {
    auto common = [&](size_t at) {
      for (const Sample& s : samples) {
        if (s.head[at] != samples[0].head[at]) return false;
      }
      return true;
    };
    if (!common(i)) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < n && common(end)) ++end;
    // The end of the whole stretch moves i on, not that of the cut run: with max_run 16 and bytes
    // 0 to 39 common, one run of 16 bytes at offset 0 is kept and bytes 16 to 39 yield none.
    runs.push_back(
        {static_cast<int32_t>(i), samples[0].head.substr(i, std::min(end - i, max_run))});
    i = end;
  }
  return runs;
}

// Substrings of at least `k` bytes found in every ScanText.
std::vector<std::string> CommonStrings(const std::vector<Sample>& samples, size_t k) {
  const Sample* base = &samples[0];
  for (const Sample& s : samples) {
    if (s.scan_text.size() < base->scan_text.size()) base = &s;
  }
  // Its first and last half MiB: markers sit near the start or the end.
  std::string window = base->scan_text;
  if (window.size() > kStringSearchWindow) {
    window = base->scan_text.substr(0, kStringSearchWindow / 2) +
             base->scan_text.substr(base->scan_text.size() - kStringSearchWindow / 2);
  }
  const std::string_view text = window;
  if (k == 0 || text.size() < k) return {};

  constexpr uint64_t kBase = 1099511628211ull;
  uint64_t top = 1;
  // top becomes kBase to the power k - 1, modulo 2^64: the weight of the oldest byte in a window
  // of k bytes. Subtracting it times that byte lets the hash slide on without reading the window
  // again.
  for (size_t i = 1; i < k; ++i) top *= kBase;
  auto for_each_hash = [&](std::string_view s, auto visit) {
    uint64_t h = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      if (i >= k) h -= top * static_cast<unsigned char>(s[i - k]);
      h = h * kBase + static_cast<unsigned char>(s[i]);
      if (i + 1 >= k) visit(i + 1 - k, h);
    }
  };

  // hash -> (number of other texts holding it, index of the last one seen)
  std::unordered_map<uint64_t, std::pair<size_t, size_t>> grams;
  std::vector<uint64_t> at(text.size() - k + 1);
  for_each_hash(text, [&](size_t pos, uint64_t h) {
    at[pos] = h;
    grams.emplace(h, std::pair<size_t, size_t>{0, SIZE_MAX});
  });
  size_t others = 0;
  for (size_t j = 0; j < samples.size(); ++j) {
    if (&samples[j] == base) continue;
    ++others;
    for_each_hash(samples[j].scan_text, [&](size_t, uint64_t h) {
      auto it = grams.find(h);
      // The index of the last text keeps one that holds a hash many times from counting more than
      // once; the initial SIZE_MAX equals no index.
      if (it != grams.end() && it->second.second != j) {
        it->second.second = j;
        ++it->second.first;
      }
    });
  }

  auto in_all = [&](std::string_view s) {
    for (const Sample& other : samples) {
      if (&other != base && !Contains(other.scan_text, s)) return false;
    }
    return true;
  };
  std::set<std::string> found;
  size_t verified = 0;
  // Splits a run until its pieces are common; the pieces overlap so that no
  // common k-gram is lost at a cut.
  auto extract = [&](auto&& self, size_t p, size_t e) -> void {
    // Equal hashes do not prove equal bytes, and k-grams that are each common need not be common
    // as one piece, so each piece is searched for in the other texts. The budget is shared by all
    // stretches; once it is spent, what remains is left out.
    if (e - p < k || verified >= kMaxVerifications) return;
    ++verified;
    const std::string_view piece = text.substr(p, e - p);
    if (in_all(piece)) {
      found.emplace(piece);
      return;
    }
    if (e - p == k) return;
    // With k = 4 and the piece [0, 10), mid is 5 and the halves are [0, 7) and [3, 10): the
    // k-grams starting at 0 to 3 lie in the first, those at 3 to 6 in the second. The bounds e - 1
    // and p + 1 make both halves shorter than the piece, so the recursion ends.
    const size_t mid = p + (e - p) / 2;
    self(self, p, std::min(e - 1, mid + k / 2));
    self(self, std::max(p + 1, mid - std::min(mid - p, k / 2)), e);
  };
  size_t pos = 0;
  while (pos < at.size() && found.size() < kMaxStringCandidates) {
    if (grams[at[pos]].first != others) {
      ++pos;
      continue;
    }
    // A row of shared k-grams is one stretch: with k = 4 and starts 10 to 12, end is 13 and bytes
    // 10 to 15 are passed on, as [10, 16).
    size_t end = pos;
    while (end < at.size() && grams[at[end]].first == others) ++end;
    extract(extract, pos, end - 1 + k);
    pos = end;
  }
  return {found.begin(), found.end()};
}

// Writes the whole block again from the chosen runs, offset 0 first and then rising, so that runs
// added late still land in order.
void RebuildPatterns(const std::vector<Run>& chosen, DefinitionSource* def) {
  std::vector<Run> sorted = chosen;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Run& a, const Run& b) {
    return (a.offset == 0) != (b.offset == 0) ? a.offset == 0 : a.offset < b.offset;
  });
  def->patterns.clear();
  for (const Run& r : sorted) AppendPattern(&def->patterns, r.offset, r.bytes);
}

// No strings means no field at all rather than an empty one; RunLearn tests for that before it
// walks the records.
void RebuildStrings(const std::vector<std::string>& chosen, DefinitionSource* def) {
  if (chosen.empty()) {
    def->strings.reset();
    return;
  }
  std::string block;
  for (const std::string& s : chosen) AppendString(&block, s);
  def->strings = std::move(block);
}

}  // namespace

// Leaves path empty, which makes ScoreWithEngine score the bytes held here instead of opening a
// file.
Sample SampleFromBytes(std::string name, std::string bytes) {
  Sample s;
  s.name = std::move(name);
  s.bytes = std::move(bytes);
  MemorySource source(s.bytes);
  uint64_t size = 0;
  ReadHead(source, &s.head, &size);
  std::string raw;
  ReadScanText(source, &raw, &size);
  s.scan_text = text::UpperCased(raw);
  return s;
}

// Fills path but not bytes, so ScoreWithEngine opens the file a second time. The sample may be
// left partly filled when reading fails.
bool ReadSample(const std::string& path, Sample* sample) {
  FileSource source(path);
  std::string raw;
  uint64_t size = 0;
  if (!ReadHead(source, &sample->head, &size).ok() || !ReadScanText(source, &raw, &size).ok()) {
    return false;
  }
  sample->name = path;
  sample->path = path;
  sample->scan_text = text::UpperCased(raw);
  return true;
}

int32_t ScoreWithEngine(const DefinitionSource& def, const Sample& sample) {
  // Each call has a new engine, so that rank 1 can belong only to this sample and this definition.
  // The definition goes through WritePack and ParseDefsPack, so the score is that of the pack it
  // would be written as.
  Engine engine(Engine::Options{.yield = false});
  engine.SetDefinitions(ParseDefsPack(WritePack({def})));
  // The sample as the library reads it: the file again, or the bytes.
  std::unique_ptr<Source> source;
  if (sample.path.empty()) {
    source = std::make_unique<MemorySource>(sample.bytes);
  } else {
    source = std::make_unique<FileSource>(sample.path);
  }
  // A sample that cannot be submitted or analyzed scores 0, the same as one that does not match.
  if (!engine.Submit(sample.name, std::move(source)).ok() || !engine.Analyze().ok()) return 0;
  return engine.results().count() > 0 ? engine.results().PointsAtRank(1) : 0;
}

bool LearnDefinition(const std::vector<Sample>& samples, const std::vector<Sample>& counters,
                     const LearnOptions& options, Learned* out, std::string* error) {
  if (samples.size() < 2) {
    *error = "learning takes two or more samples";
    return false;
  }
  const std::vector<Run> runs = CommonRuns(samples, std::max<size_t>(options.max_run, 1));
  if (runs.empty()) {
    *error =
        "the samples share too little to tell their type: no byte stands at the same offset "
        "in their first 2048 bytes";
    return false;
  }
  auto run_lacked_by = [&](const Run& r) {
    return std::count_if(counters.begin(), counters.end(),
                         [&](const Sample& c) { return !HasAt(c.head, r); });
  };

  // Patterns: the run at offset 0, then the runs that tell most
  // counter-samples apart, varied bytes before uniform ones, longer first.
  std::vector<Run> chosen;
  std::vector<Run> others;
  // One byte repeated (zero padding, mostly) is left to the counter-sample
  // phase: it rarely tells a type and often only the samples' sizes.
  for (const Run& r : runs) {
    if (r.offset == 0) {
      chosen.push_back(r);
    } else if (r.bytes.size() >= options.min_run && !Uniform(r.bytes)) {
      others.push_back(r);
    }
  }
  // Greater tuples go first; the negated offset makes the lower offset win a tie: between runs
  // that are otherwise equal at 16 and 64, -16 beats -64.
  auto run_rank = [&](const Run& r) {
    return std::tuple(run_lacked_by(r), r.bytes.size(), -r.offset);
  };
  std::stable_sort(others.begin(), others.end(),
                   [&](const Run& a, const Run& b) { return run_rank(a) > run_rank(b); });
  for (const Run& r : others) {
    if (chosen.size() >= options.max_patterns) break;
    chosen.push_back(r);
  }
  if (chosen.empty()) {
    // Only short runs away from offset 0: the longest of them.
    chosen.push_back(*std::max_element(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
      return a.bytes.size() < b.bytes.size();
    }));
  }

  // Strings: common to every ScanText, not already a pattern, not one byte
  // repeated; those that counter-samples lack first, then text, then longer.
  // A string that overlaps the common runs in the head says again what the
  // patterns say.
  const std::string upper_head = text::UpperCased(samples[0].head);
  std::vector<char> in_run(upper_head.size(), 0);
  // The runs are taken anew with the full head as the limit, because those above are cut to
  // max_run and would leave the rest of a common stretch unmarked.
  for (const Run& r : CommonRuns(samples, kHeadBytes)) {
    std::fill_n(in_run.begin() + r.offset, r.bytes.size(), 1);
  }
  auto repeats_patterns = [&](const std::string& s) {
    // Each occurrence is tried, overlapping ones too, and one marked byte under it rules the
    // string out. With bytes 0 to 7 common, a string found at 6 is dropped.
    for (size_t p = upper_head.find(s); p != std::string::npos; p = upper_head.find(s, p + 1)) {
      if (std::any_of(in_run.begin() + p, in_run.begin() + p + s.size(), [](char c) { return c; }))
        return true;
    }
    return false;
  };
  std::vector<std::string> candidates;
  const size_t min_string = std::max<size_t>(options.min_string, 1);
  for (std::string s : CommonStrings(samples, min_string)) {
    if (repeats_patterns(s)) continue;
    // Padding around a string says nothing; what is left of a common string
    // is common too.
    const size_t first = s.find_first_not_of(std::string("\0 ", 2));
    if (first == std::string::npos) continue;
    // The length of 2 given to std::string keeps the zero byte, where the literal alone would end
    // at it. The minimum length is tested after trimming, as trimming can leave too little.
    s = s.substr(first, s.find_last_not_of(std::string("\0 ", 2)) - first + 1);
    if (s.size() > kMaxStringBytes) s.resize(kMaxStringBytes);
    if (s.size() < min_string || Uniform(s)) continue;
    if (std::find(candidates.begin(), candidates.end(), s) == candidates.end())
      candidates.push_back(std::move(s));
  }
  auto string_lacked_by = [&](const std::string& s) {
    return std::count_if(counters.begin(), counters.end(),
                         [&](const Sample& c) { return !Contains(c.scan_text, s); });
  };
  // A string counts as text from half printable bytes upward: 5 of 10 do, 4 of 10 do not.
  auto string_rank = [&](const std::string& s) {
    return std::tuple(string_lacked_by(s), Printable(s) * 2 >= s.size(), s.size());
  };
  std::stable_sort(
      candidates.begin(), candidates.end(),
      [&](const std::string& a, const std::string& b) { return string_rank(a) > string_rank(b); });
  std::vector<std::string> strings;
  auto redundant = [&](const std::string& s) {
    return std::any_of(strings.begin(), strings.end(), [&](const std::string& t) {
      return t.find(s) != std::string::npos || s.find(t) != std::string::npos;
    });
  };
  for (const std::string& s : candidates) {
    if (strings.size() >= options.max_strings) break;
    if (!redundant(s)) strings.push_back(s);
  }

  // What the samples share must tell the type: a run of --min-run bytes or
  // more, or a string; and the definition must earn kMinLearnedPoints.
  // Less is what any two files share by chance.
  size_t longest_run = 0;
  int64_t points = 0;
  for (const Run& r : chosen) {
    longest_run = std::max(longest_run, r.bytes.size());
    // An estimate made before the engine runs: a byte at offset 0 counts 1000, one elsewhere 1,
    // one in a string 500. Four bytes at 0, eight at 20 and a string of six come to 4000 + 8 +
    // 3000 = 7008.
    points += static_cast<int64_t>(r.bytes.size()) * (r.offset == 0 ? 1000 : 1);
  }
  for (const std::string& s : strings) points += static_cast<int64_t>(s.size()) * 500;
  if ((longest_run < options.min_run && strings.empty()) || points < kMinLearnedPoints) {
    *error =
        "the samples share too little to tell their type: the longest run of bytes at the "
        "same offset is " +
        std::to_string(longest_run) + (longest_run == 1 ? " byte" : " bytes") +
        (strings.empty() ? " and no string" : "") + ", worth " + std::to_string(points) +
        " points (a definition takes a run of --min-run " + std::to_string(options.min_run) +
        " bytes or a string, and " + std::to_string(kMinLearnedPoints) +
        " points); add more samples of the type, or samples that share more";
    return false;
  }

  // Starts from an empty definition, so that a reused Learned carries nothing over. The point
  // lists are cleared where they are filled.
  DefinitionSource& def = out->definition;
  def = DefinitionSource();
  size_t at = 0;
  std::string message;
  for (auto [tag, value] :
       {std::pair{pack::Tag::kType, &options.type}, std::pair{pack::Tag::kExt, &options.ext},
        std::pair{pack::Tag::kMime, &options.mime}}) {
    if (tag == pack::Tag::kMime && value->empty()) continue;
    std::string bytes;
    const std::string option = tag == pack::Tag::kType  ? "--type"
                               : tag == pack::Tag::kExt ? "--ext"
                                                        : "--mime";
    if (!text::Unescape(*value, &bytes, &at, &message)) {
      *error = option;
      *error += ": ";
      *error += message;
      return false;
    }
    if (bytes.size() > static_cast<size_t>(pack::kMaxField)) {
      *error = option + ": " + std::to_string(bytes.size()) +
               " bytes, longer than the 32767 that a pack field holds";
      return false;
    }
    def.field(tag) = std::move(bytes);
  }
  RebuildPatterns(chosen, &def);
  RebuildStrings(strings, &def);

  // While a counter-sample still matches, add what it lacks: a common run
  // of any length first, else a common string.
  auto score_counters = [&] {
    out->counter_points.clear();
    for (const Sample& c : counters) out->counter_points.push_back(ScoreWithEngine(def, c));
  };
  score_counters();
  // At most one addition is made for each counter-sample, in order. Scores are taken again after
  // it, so a later one that the addition already rules out is skipped.
  for (size_t c = 0; c < counters.size(); ++c) {
    if (out->counter_points[c] <= 0) continue;
    const Run* best_run = nullptr;
    // Wanted is the longest run that this counter-sample lacks, at an offset with no pattern yet.
    // These additions are not held to max_patterns, nor the strings below to max_strings.
    for (const Run& r : runs) {
      if (HasAt(counters[c].head, r)) continue;
      if (std::any_of(chosen.begin(), chosen.end(),
                      [&](const Run& x) { return x.offset == r.offset; }))
        continue;
      if (!best_run || r.bytes.size() > best_run->bytes.size()) best_run = &r;
    }
    if (best_run) {
      chosen.push_back(*best_run);
      RebuildPatterns(chosen, &def);
    } else {
      // The candidates are sorted by rank, so the first unused one that the counter-sample lacks
      // is the best. When there is none, nothing is added and the match stays for RunLearn to
      // report.
      for (const std::string& s : candidates) {
        if (!Contains(counters[c].scan_text, s) &&
            std::find(strings.begin(), strings.end(), s) == strings.end()) {
          strings.push_back(s);
          RebuildStrings(strings, &def);
          break;
        }
      }
    }
    score_counters();
  }

  out->sample_points.clear();
  for (const Sample& s : samples) {
    out->sample_points.push_back(ScoreWithEngine(def, s));
    if (out->sample_points.back() <= 0) {
      *error = "the learned definition does not match " + s.name + " (a fault in learn)";
      return false;
    }
  }
  return true;
}

int RunLearn(const std::vector<std::string>& sample_paths,
             const std::vector<std::string>& counter_paths, const LearnOptions& options,
             std::ostream& out, std::ostream& err) {
  std::vector<Sample> samples(sample_paths.size());
  std::vector<Sample> counters(counter_paths.size());
  bool ok = true;
  for (size_t i = 0; i < sample_paths.size(); ++i) {
    if (!ReadSample(sample_paths[i], &samples[i])) {
      err << "sorn-pack: " << sample_paths[i] << ": cannot read the file\n";
      ok = false;
    }
  }
  for (size_t i = 0; i < counter_paths.size(); ++i) {
    if (!ReadSample(counter_paths[i], &counters[i])) {
      err << "sorn-pack: " << counter_paths[i] << ": cannot read the file\n";
      ok = false;
    }
  }
  if (!ok) return 2;
  Learned learned;
  std::string error;
  if (!LearnDefinition(samples, counters, options, &learned, &error)) {
    err << "sorn-pack: " << error << "\n";
    return 2;
  }

  out << "# Learned by sorn-pack from " << samples.size()
      << " samples; points by the library's engine:\n";
  for (size_t i = 0; i < samples.size(); ++i) {
    out << "#   " << samples[i].name << ": " << learned.sample_points[i] << "\n";
  }
  bool counter_matches = false;
  for (size_t i = 0; i < counters.size(); ++i) {
    const int32_t p = learned.counter_points[i];
    out << "#   counter-sample " << counters[i].name << ": "
        << (p > 0 ? "MATCHES TOO, " + std::to_string(p) + " points" : std::string("not matched"))
        << "\n";
    // The definition is still printed; the exit status of 1 is what tells a script that it matches
    // too much.
    if (p > 0) {
      counter_matches = true;
      err << "sorn-pack: counter-sample " << counters[i].name
          << " matches the learned definition too (" << p << " points)\n";
    }
  }
  if (learned.definition.strings) {
    StringCursor cursor(*learned.definition.strings);
    StringRecord r;
    while (cursor.Next(&r)) {
      const std::string why = PersonalDetail(r.bytes);
      if (!why.empty()) {
        err << "sorn-pack: warning: the learned string \"" << text::Escape(r.bytes)
            << "\" looks like " << why
            << ", which only these samples may carry: review it before use\n";
      }
    }
  }
  // Written and parsed again, so that the text shows what the library would read from a pack of
  // this definition.
  const std::string pack = WritePack({learned.definition});
  std::string text = DumpDefinitions(*ParseDefsPack(pack), "");
  text.erase(0, text.find('\n') + 1);  // the dump's opening comment
  out << text;
  return counter_matches ? 1 : 0;
}

}  // namespace sorn::packtool
