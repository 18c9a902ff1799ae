// Pack bytes + file bytes → submit, analyse, query every code for every
// rank from -1 to N + 1, checking the engine's invariants after each call.
// Input: two little-endian bytes giving the pack's length, the pack, then
// the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "api/session.h"
#include "pack/pack_reader.h"

namespace {

// Aborts instead of using assert, so a failed check still stops the fuzzer in a build with NDEBUG.
void Check(bool ok) {
  if (!ok) std::abort();
}

// Must hold in each state the engine passes through: before a pack is set, after it is set, after
// a submit and after an analysis. Entries are 1-based, with results in 1..count and unused room up
// to capacity.
void CheckInvariants(const sorn::Engine& engine) {
  const sorn::ResultList& list = engine.results();
  const int32_t count = list.count();
  const int32_t capacity = list.capacity();
  const int32_t declared = engine.definitions().declared_count();
  Check(count >= 0 && count <= capacity);
  // A negative declared count allows no results at all.
  Check(declared >= 0 ? count <= declared : count == 0);
  std::vector<bool> seen(static_cast<size_t>(count) + 1, false);
  for (int32_t r = 1; r <= count; ++r) {
    const int32_t slot = list.rank_order()[r];
    // With count slots in 1..count and none repeated, rank_order is a permutation; seen has one
    // extra element because index 0 is not used.
    Check(slot >= 1 && slot <= count && !seen[slot]);
    seen[slot] = true;
    Check(list.definition_index()[r] >= 1 && list.definition_index()[r] <= capacity);
    if (r > 1) Check(list.points()[r - 1] >= list.points()[r]);
    Check(list.points()[r] > 0);
  }
  // Past count the arrays must be back at rest, so nothing of an earlier result shows: zero
  // points, zero index, and each rank naming itself.
  for (int32_t p = count + 1; p <= capacity; ++p) {
    Check(list.points()[p] == 0 && list.definition_index()[p] == 0 && list.rank_order()[p] == p);
  }
  Check(list.points()[0] == 0 && list.definition_index()[0] == 0);
}

void QueryAll(const sorn::Session& session) {
  const sorn::Engine& engine = session.engine();
  char buf[sorn::kInfoTextMax + 1];
  const int32_t declared = engine.definitions().declared_count();
  // Ranks past what the pack holds all answer alike; query a few of them.
  const int64_t last = std::min<int64_t>(declared, engine.results().capacity() + 2) + 1;
  for (int32_t code : {1, 2, 3, 4, 1001, 1004, 0, 5}) {
    for (int64_t r = -1; r <= last; ++r) {
      // The marker shows whether GetInfo wrote the buffer: codes other than 2 and 3 must leave an
      // empty string, even for ranks out of range.
      buf[0] = 'x';
      const int32_t v = session.GetInfo(code, static_cast<int32_t>(r), buf);
      Check(buf[0] == '\0' || code == 2 || code == 3);
      if (code == 2 || code == 3) Check(v == 1);
      if (code == 4 && (r < 1 || r > engine.results().count())) Check(v == 0);
    }
  }
  Check(session.GetInfo(2, declared, nullptr) == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Keeps size - 2 below from wrapping round.
  if (size < 2) return 0;
  // A claimed length beyond the input is cut: 16 claimed with 10 bytes in all gives an 8-byte pack
  // and an empty file.
  const size_t pack_len = std::min<size_t>(data[0] | (data[1] << 8), size - 2);
  const char* p = reinterpret_cast<const char*>(data) + 2;
  sorn::Session session(sorn::Engine::Options{.yield = false});
  sorn::Engine& engine = session.engine();
  CheckInvariants(engine);
  engine.SetDefinitions(sorn::ParseDefsPack(std::string(p, pack_len)));
  CheckInvariants(engine);
  Check(!engine.Analyze().ok());  // nothing submitted
  Check(engine
            .Submit("fuzz",
                    sorn::MemorySource::Holding(std::string(p + pack_len, size - 2 - pack_len)))
            .ok());
  CheckInvariants(engine);
  // Submitting alone yields no results; only Analyze fills the list.
  Check(engine.results().count() == 0);
  Check(engine.Analyze().ok());
  CheckInvariants(engine);
  QueryAll(session);
  // A second analysis gives the same list.
  const std::vector<int32_t> first(engine.results().points().begin(),
                                   engine.results().points().end());
  Check(engine.Analyze().ok());
  CheckInvariants(engine);
  Check(first == engine.results().points());
  return 0;
}
