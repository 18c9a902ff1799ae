// SornLib benchmarks, picked by name (--benchmark_filter). Baselines that
// the targets compare against run in the same binary: BM_ReadPackFile for
// pack loading, BM_ReadAndUpperCase for the string scan.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "bench/synthetic.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/scoring.h"
#include "pack/pack_reader.h"
#include "platform/platform.h"
#include "text/json.h"
#include "text/model.h"
#include "text/text_layer.h"
#ifdef SORN_HAVE_DEFAULT_PACK
#include "default_pack.h"
#endif

namespace sorn::bench {
namespace {

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("sorn-bench-" + name)).string();
}

const std::string& WriteOnce(const std::string& name, const std::string& bytes) {
  static std::map<std::string, std::string> written;
  auto it = written.find(name);
  if (it == written.end()) {
    const std::string path = TempPath(name);
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    it = written.emplace(name, path).first;
  }
  return it->second;
}

const std::string& PackBytes(int count) {
  static std::map<int, std::string> packs;
  auto it = packs.find(count);
  if (it == packs.end()) it = packs.emplace(count, SyntheticPack(count)).first;
  return it->second;
}

std::shared_ptr<const PackIndex> PackOf(int count) {
  static std::map<int, std::shared_ptr<const PackIndex>> made;
  auto& p = made[count];
  if (!p) p = PackIndex::Make(ParseDefsPack(PackBytes(count)));
  return p;
}

std::string RandomFile(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s(size, '\0');
  for (size_t i = 0; i < size; i += 4) {
    const uint32_t v = rng();
    for (size_t k = 0; k < 4 && i + k < size; ++k) s[i + k] = static_cast<char>(v >> (8 * k));
  }
  return s;
}

// --- pack loading ------------------------------------------------------------

void BM_ReadPackFile(benchmark::State& state) {
  const std::string& path = WriteOnce("pack" + std::to_string(state.range(0)),
                                      PackBytes(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    platform::ScopedFile f;
    f.Open(path);
    std::string bytes(platform::Size(f.handle()), ' ');
    platform::Read(f.handle(), reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(PackBytes(static_cast<int>(state.range(0))).size()));
}
BENCHMARK(BM_ReadPackFile)->Arg(300)->Arg(5000)->Arg(20000);

void BM_PackLoad(benchmark::State& state) {
  const std::string& path = WriteOnce("pack" + std::to_string(state.range(0)),
                                      PackBytes(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    auto index = PackIndex::Make(LoadDefsPackFile(path));
    benchmark::DoNotOptimize(index.get());
  }
}
BENCHMARK(BM_PackLoad)->Arg(300)->Arg(5000)->Arg(20000);

void BM_PackParseOnly(benchmark::State& state) {
  const std::string& path = WriteOnce("pack" + std::to_string(state.range(0)),
                                      PackBytes(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    auto defs = LoadDefsPackFile(path);
    benchmark::DoNotOptimize(defs.get());
  }
}
BENCHMARK(BM_PackParseOnly)->Arg(300)->Arg(5000)->Arg(20000);

// The walk alone, over bytes already in memory (BM_PackParseOnly less its
// read).
void BM_PackWalk(benchmark::State& state) {
  const std::string& bytes = PackBytes(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto defs = ParseLastingDefsPack(bytes);
    benchmark::DoNotOptimize(defs.get());
  }
}
BENCHMARK(BM_PackWalk)->Arg(300)->Arg(20000);

// --pack-add's join of a pack of 300 definitions and one of N, both parsed:
// what adding costs beyond parsing the larger alone (BM_PackParseOnly).
void BM_PackJoin(benchmark::State& state) {
  const std::vector<std::shared_ptr<const DefinitionSet>> parts = {
      ParseDefsPack(PackBytes(300)), ParseDefsPack(PackBytes(static_cast<int>(state.range(0))))};
  for (auto _ : state) {
    std::shared_ptr<const DefinitionSet> joined;
    JoinDefinitionSets(parts, &joined);
    benchmark::DoNotOptimize(joined.get());
  }
}
BENCHMARK(BM_PackJoin)->Arg(5000)->Arg(20000);

// The index that the first analysis makes (candidates by first bytes, the
// string records and their search), on a parsed pack.
void BM_IndexBuild(benchmark::State& state) {
  const auto defs = ParseDefsPack(PackBytes(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    auto index = PackIndex::Make(defs);
    benchmark::DoNotOptimize(index.get());
  }
}
BENCHMARK(BM_IndexBuild)->Arg(300)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// --- pattern scoring: a file that matches few definitions ---------------------

void BM_AnalyzeFewMatches(benchmark::State& state) {
  Engine engine(Engine::Options{.yield = false, .keep_buffer = true});
  engine.SetIndex(PackOf(static_cast<int>(state.range(0))));
  engine.Submit("random", MemorySource::Holding(RandomFile(64 << 10, 7)));
  for (auto _ : state) benchmark::DoNotOptimize(engine.Analyze());
  state.counters["matches"] = engine.results().count();
}
BENCHMARK(BM_AnalyzeFewMatches)->Arg(300)->Arg(5000)->Arg(20000);

// The same with the exported function's yield after every definition.
void BM_AnalyzeFewMatchesWithYields(benchmark::State& state) {
  Engine engine;
  engine.SetIndex(PackOf(static_cast<int>(state.range(0))));
  engine.Submit("random", MemorySource::Holding(RandomFile(64 << 10, 7)));
  for (auto _ : state) benchmark::DoNotOptimize(engine.Analyze());
}
BENCHMARK(BM_AnalyzeFewMatchesWithYields)->Arg(300)->Arg(5000)->Arg(20000);

// --- string scanning: a 10 MiB ZIP-like file, 200 definitions with strings ----

std::string ZipFamilyPack(int count) {
  std::mt19937 rng(99);
  std::vector<DefinitionSource> defs;
  for (int d = 0; d < count; ++d) {
    DefinitionSource def;
    def.field(pack::Tag::kType) = "Zip-based " + std::to_string(d);
    def.field(pack::Tag::kExt) = "Z" + std::to_string(d);
    AppendPattern(&def.patterns, 0, "PK\x03\x04");
    def.strings.emplace();
    const int ns = 1 + d % 3;
    for (int k = 0; k < ns; ++k) {
      AppendString(&*def.strings, d % 10 == 0 && k == 0
                                      ? "MIMETYPEAPPLICATION/Z" + std::to_string(d)
                                      : RandomUpperText(&rng, 8, 24) + "/" + std::to_string(d));
    }
    defs.push_back(std::move(def));
  }
  return WritePack(defs);
}

// Random bytes (as compressed members are) behind a local header whose
// first member is "mimetype", so that every ZIP-family definition of the
// default pack passes its patterns; a few of the synthetic strings are
// really there.
const std::string& ZipLikeFile() {
  static const std::string path = [] {
    std::string f = RandomFile(10 << 20, 3);
    f.replace(0, 4, "PK\x03\x04");
    f.replace(30, 8, "mimetype");
    for (int d = 0; d < 200; d += 10) {
      const std::string member = "mimetypeapplication/z" + std::to_string(d);
      f.replace(static_cast<size_t>(d) * 40000 + 100, member.size(), member);
    }
    return WriteOnce("zip10", f);
  }();
  return path;
}

// One read of the file from the page cache into a buffer kept from one
// read to the next: what the string pass is measured against.
void BM_ReadFile(benchmark::State& state) {
  const std::string& path = ZipLikeFile();
  std::string buffer(10 << 20, '\0');
  for (auto _ : state) {
    platform::ScopedFile f;
    f.Open(path);
    platform::Read(f.handle(), reinterpret_cast<uint8_t*>(buffer.data()), buffer.size());
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (10 << 20));
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

void BM_ReadAndUpperCase(benchmark::State& state) {
  const std::string& path = ZipLikeFile();
  for (auto _ : state) {
    std::string raw;
    uint64_t size = 0;
    FileSource file(path);
    ReadScanText(file, &raw, &size);
    platform::UpperCaseInPlace(reinterpret_cast<uint8_t*>(raw.data()), raw.size());
    benchmark::DoNotOptimize(raw.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (10 << 20));
}
BENCHMARK(BM_ReadAndUpperCase)->Unit(benchmark::kMillisecond);

// The string pass alone: the contents in memory, searched for the strings
// of the definitions whose patterns hold for the file's head, as an
// analysis searches them.
void StringPass(benchmark::State& state, const std::shared_ptr<const PackIndex>& index,
                const std::string& contents) {
  const ByteView head = ByteView(contents).substr(0, kHeadBytes);
  std::vector<int32_t> candidates, live;
  index->Candidates(head, &candidates);
  for (const int32_t d : candidates) {
    if (ScorePatterns(index->defs().at(d).patterns, head) > 0) index->AppendNeedlesOf(d, &live);
  }
  NeedleSearch::Scratch scratch;
  for (auto _ : state) {
    index->search().Scan(contents, live.data(), live.size(), &scratch);
    benchmark::DoNotOptimize(scratch.found(0));
  }
  state.counters["needles"] = static_cast<double>(live.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(contents.size()));
}

const std::string& ZipLikeContents() {
  static const std::string contents = [] {
    std::string raw(10 << 20, '\0');
    FileSource file(ZipLikeFile());
    uint64_t size = 0;
    ReadScanText(file, &raw, &size);
    return raw;
  }();
  return contents;
}

void BM_StringPassZipLike(benchmark::State& state) {
  static const auto index = PackIndex::Make(ParseDefsPack(ZipFamilyPack(200)));
  StringPass(state, index, ZipLikeContents());
}
BENCHMARK(BM_StringPassZipLike)->Unit(benchmark::kMillisecond);

#ifdef SORN_HAVE_DEFAULT_PACK
// The default pack's ZIP-family candidates.
void BM_StringPassZipLikeDefaultPack(benchmark::State& state) {
  static const auto index = PackIndex::Make(ParseDefsPack(std::string(DefaultPackBytes())));
  StringPass(state, index, ZipLikeContents());
}
BENCHMARK(BM_StringPassZipLikeDefaultPack)->Unit(benchmark::kMillisecond);
#endif

// The ratio of the two above, from the same iterations: one read of the
// file from the page cache, then the pass over what it read, each timed;
// `pass_over_read` is their ratio (the default pack's ZIP-family
// candidates), which the machine's drift moves least.
#ifdef SORN_HAVE_DEFAULT_PACK
void BM_StringPassOverRead(benchmark::State& state) {
  const auto index = PackIndex::Make(ParseDefsPack(std::string(DefaultPackBytes())));
  const std::string& path = ZipLikeFile();
  std::string buffer(10 << 20, '\0');
  const ByteView head = ByteView(ZipLikeContents()).substr(0, kHeadBytes);
  std::vector<int32_t> candidates, live;
  index->Candidates(head, &candidates);
  for (const int32_t d : candidates) {
    if (ScorePatterns(index->defs().at(d).patterns, head) > 0) index->AppendNeedlesOf(d, &live);
  }
  NeedleSearch::Scratch scratch;
  double read = 0, pass = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    {
      platform::ScopedFile f;
      f.Open(path);
      platform::Read(f.handle(), reinterpret_cast<uint8_t*>(buffer.data()), buffer.size());
    }
    const auto t1 = std::chrono::steady_clock::now();
    index->search().Scan(buffer, live.data(), live.size(), &scratch);
    const auto t2 = std::chrono::steady_clock::now();
    read += std::chrono::duration<double>(t1 - t0).count();
    pass += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
  }
  state.counters["read_ms"] = read * 1e3 / static_cast<double>(state.iterations());
  state.counters["pass_ms"] = pass * 1e3 / static_cast<double>(state.iterations());
  state.counters["pass_over_read"] = pass / read;
}
BENCHMARK(BM_StringPassOverRead)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

// The whole analysis of the file: the read, then the pass.
void BM_StringScanZipLike(benchmark::State& state) {
  Engine engine(Engine::Options{.yield = false, .keep_buffer = true});
  engine.SetDefinitions(ParseDefsPack(ZipFamilyPack(200)));
  engine.Submit(ZipLikeFile(), std::make_unique<FileSource>(ZipLikeFile()));
  engine.Analyze();  // makes the index once
  for (auto _ : state) benchmark::DoNotOptimize(engine.Analyze());
  state.counters["matches"] = engine.results().count();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (10 << 20));
}
BENCHMARK(BM_StringScanZipLike)->Unit(benchmark::kMillisecond);

// --- a hostile pack: strings that a text of one repeated letter nearly matches

// One definition (pattern "AB" at offset 0) with `count` strings of fifteen
// "A" and three bytes; the three-byte tails, taken in turn, use every byte
// value.
std::string NearMissPack(int count) {
  DefinitionSource def;
  def.field(pack::Tag::kType) = "Near misses";
  def.field(pack::Tag::kExt) = "NM";
  AppendPattern(&def.patterns, 0, "AB");
  def.strings.emplace();
  for (int i = 0; i < count; ++i) {
    std::string s(15, 'A');
    s.push_back(static_cast<char>(i % 256));
    s.push_back(static_cast<char>((i / 256) % 256));
    s.push_back(static_cast<char>((i * 7 + 3) % 256));
    AppendString(&*def.strings, s);
  }
  return WritePack({def});
}

// "AB" and then `size` bytes of "A" (near), or of random letters.
const std::string& NearMissFile(size_t size, bool near) {
  std::string f(size, 'A');
  if (!near) {
    std::mt19937 rng(17);
    for (char& c : f) c = static_cast<char>('A' + rng() % 26);
  }
  f.replace(0, 2, "AB");
  return WriteOnce((near ? "near" : "letters") + std::to_string(size), f);
}

// Arguments: strings, file size, near (1) or random letters (0). The
// near-miss file is to cost at most a few times the random one.
void BM_HostileNearMiss(benchmark::State& state) {
  static std::map<int64_t, std::shared_ptr<const PackIndex>> packs;
  auto& index = packs[state.range(0)];
  if (!index)
    index = PackIndex::Make(ParseDefsPack(NearMissPack(static_cast<int>(state.range(0)))));
  const std::string& path = NearMissFile(static_cast<size_t>(state.range(1)), state.range(2) != 0);
  Engine engine(Engine::Options{.yield = false, .keep_buffer = true});
  engine.SetIndex(index);
  engine.Submit(path, std::make_unique<FileSource>(path));
  for (auto _ : state) benchmark::DoNotOptimize(engine.Analyze());
  state.counters["matches"] = engine.results().count();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(1));
}
BENCHMARK(BM_HostileNearMiss)
    ->Args({16000, 1600000, 1})
    ->Args({16000, 1600000, 0})
    ->Args({200000, 10 << 20, 1})
    ->Args({200000, 10 << 20, 0})
    ->Unit(benchmark::kMillisecond);

// --- full analysis: submit and analyse files of every size -------------------

std::shared_ptr<const PackIndex> DefaultOrSynthetic() {
#ifdef SORN_HAVE_DEFAULT_PACK
  static const auto p = PackIndex::Make(ParseDefsPack(std::string(DefaultPackBytes())));
  return p;
#else
  return PackOf(5000);
#endif
}

void BM_FullAnalysis(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  std::string contents = RandomFile(size, 11);
  if (size >= 4) contents.replace(0, 4, "PK\x03\x04");  // a container: strings get searched
  const std::string& path = WriteOnce("full" + std::to_string(size), contents);
  Engine engine(Engine::Options{.yield = false, .keep_buffer = true});
  engine.SetIndex(DefaultOrSynthetic());
  for (auto _ : state) {
    engine.Submit(path, std::make_unique<FileSource>(path));
    benchmark::DoNotOptimize(engine.Analyze());
  }
}
BENCHMARK(BM_FullAnalysis)
    ->Arg(0)
    ->Arg(1 << 10)
    ->Arg(64 << 10)
    ->Arg(10 << 20)
    ->Arg((11 << 20))
    ->Unit(benchmark::kMicrosecond);

// --- ranking ------------------------------------------------------------------

void BM_Ranking(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  std::mt19937 rng(5);
  std::vector<int32_t> points(static_cast<size_t>(n));
  for (int32_t& p : points) p = static_cast<int32_t>(rng() % 50000) + 1;
  ResultList list;
  list.Resize(n);
  for (auto _ : state) {
    list.Empty();
    for (int32_t s = 0; s < n; ++s) list.Append(s + 1, points[static_cast<size_t>(s)]);
    list.Rank();
    benchmark::DoNotOptimize(list.PointsAtRank(1));
  }
}
BENCHMARK(BM_Ranking)->Arg(10)->Arg(300)->Arg(5000)->Arg(20000);

// The text layer's JSON check on a sample of its full size: ordinary JSON
// Lines (arg 0), and one line, then values that share a line (arg 1: the
// sample that made the check search back over the sample at every value).
void BM_TextJsonLines(benchmark::State& state) {
  std::string sample;
  if (state.range(0) == 0) {
    for (int i = 0; sample.size() < 8000; ++i) {
      sample += "{\"n\": " + std::to_string(i) + ", \"name\": \"item\", \"tags\": [\"a\"]}\n";
    }
  } else {
    sample = "{}\n";
    while (sample.size() < 8000) sample += "1 ";
  }
  for (auto _ : state) benchmark::DoNotOptimize(text::Json(sample, true));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sample.size()));
}
BENCHMARK(BM_TextJsonLines)->Arg(0)->Arg(1);

}  // namespace
}  // namespace sorn::bench

// An 8 KiB sample of source code, as the text layer reads it.
std::string TextSample() {
  std::string s;
  for (int i = 0; s.size() < 8192; ++i) {
    s += "static int handle_" + std::to_string(i) +
         "(struct request *req, size_t len) {\n"
         "  if (len > MAX_LEN) return -EINVAL;  /* too long */\n"
         "  memcpy(req->buf, req->data, len);\n  return 0;\n}\n\n";
  }
  s.resize(8192);
  return s;
}

// The learned model alone (target: 20 µs per 8 KiB sample on one core).
void BM_TextModel(benchmark::State& state) {
  const std::string sample = TextSample();
  const sorn::text::ModelFormats all = sorn::text::AllModelFormats();
  for (auto _ : state) benchmark::DoNotOptimize(sorn::text::GuessTextFormat(sample, all, false));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sample.size()));
}
BENCHMARK(BM_TextModel);

// The whole text layer over the same sample: encoding, exact checks, model.
void BM_TextLayer(benchmark::State& state) {
  const std::string sample = TextSample();
  for (auto _ : state) benchmark::DoNotOptimize(sorn::ClassifyText(sample, sample.size()));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sample.size()));
}
BENCHMARK(BM_TextLayer);

BENCHMARK_MAIN();
