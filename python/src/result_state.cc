/*
 * Turns a result or a single candidate into nested tuples of plain Python values and builds it
 * again from them. Writer and reader agree by position alone: an entry is found by its index. A
 * rebuild checks the entry count and the form number, makes a new pack holder from the stored
 * identity, then fills the structs, copying pack texts into that holder and setting views on the
 * copies. The holder is handed on together with those views.
 */
#include "result_state.h"

#include <string>
#include <string_view>
#include <utility>

namespace sornlib {
namespace {

// Raised to the form of the state; a new form gets a new number.
constexpr int kStateForm = 1;

// Bytes, not str: making a str would decode the text as UTF-8 and fail on one in another encoding.
py::bytes Bytes(std::string_view s) { return {s.data(), s.size()}; }

// A text of a rebuilt result, kept by the result's pack holder.
std::string_view Keep(PackInUse* owner, const py::handle& bytes) {
  // The returned view points into the stored string, so texts must not move its elements as it
  // grows, and the view must not outlive owner.
  owner->texts.push_back(bytes.cast<std::string>());
  return owner->texts.back();
}

template <typename Enum>
Enum EnumOf(const py::handle& value, Enum last) {
  const int v = value.cast<int>();
  // last has to be the enumerator with the highest value. With a last of 4, a stored 5 or -1
  // raises ValueError instead of becoming an enumerator that does not exist.
  if (v < 0 || v > static_cast<int>(last)) throw py::value_error("not a result's state");
  return static_cast<Enum>(v);
}

py::tuple TraceState(const sorn::Trace& t) {
  py::list patterns;
  for (const sorn::PatternTrace& p : t.patterns) {
    patterns.append(py::make_tuple(p.offset, p.length, Bytes(p.bytes), p.held, p.points));
  }
  py::list strings;
  for (const sorn::StringTrace& s : t.strings) {
    strings.append(py::make_tuple(Bytes(s.bytes), s.found, s.offset, s.points));
  }
  // TraceOf reads these seven entries by index: a change of their order or number needs the same
  // change there and a new kStateForm.
  return py::make_tuple(patterns, strings, t.pattern_points, t.points, t.rejected, t.load_failed,
                        Bytes(t.layer));
}

sorn::Trace TraceOf(const py::tuple& s, PackInUse* owner) {
  sorn::Trace t;
  for (const py::handle& h : s[0].cast<py::list>()) {
    const auto p = h.cast<py::tuple>();
    t.patterns.push_back({p[0].cast<int32_t>(), p[1].cast<int32_t>(), Keep(owner, p[2]),
                          p[3].cast<bool>(), p[4].cast<int32_t>()});
  }
  for (const py::handle& h : s[1].cast<py::list>()) {
    const auto p = h.cast<py::tuple>();
    t.strings.push_back(
        {Keep(owner, p[0]), p[1].cast<bool>(), p[2].cast<uint64_t>(), p[3].cast<int32_t>()});
  }
  t.pattern_points = s[2].cast<int32_t>();
  t.points = s[3].cast<int32_t>();
  t.rejected = s[4].cast<bool>();
  t.load_failed = s[5].cast<bool>();
  // layer is a string of the trace's own, so unlike the pattern and string bytes it needs no copy
  // in owner.
  t.layer = s[6].cast<std::string>();
  return t;
}

py::tuple OneCandidate(const sorn::Candidate& c) {
  const sorn::Format& f = c.format;
  py::list features;
  for (const sorn::Candidate::TextFeature& t : c.text_features) {
    features.append(py::make_tuple(Bytes(t.token), Bytes(t.before), t.weight));
  }
  return py::make_tuple(c.rank, f.definition, Bytes(f.type), Bytes(f.ext), Bytes(f.mime),
                        Bytes(f.id), f.has_mime, static_cast<int>(c.basis), c.points, c.share,
                        c.traced, c.traced ? py::object(TraceState(c.trace)) : py::none(),
                        c.confidence, features, Bytes(c.text_model_format), Bytes(f.puid));
}

sorn::Candidate CandidateOf(const py::tuple& s, PackInUse* owner) {
  // OneCandidate writes 16 entries, puid last at index 15; the count is checked before an index is
  // used.
  if (s.size() != 16) throw py::value_error("not a candidate's state");
  sorn::Candidate c;
  c.rank = s[0].cast<int32_t>();
  c.format.definition = s[1].cast<int32_t>();
  c.format.type = Keep(owner, s[2]);
  c.format.ext = Keep(owner, s[3]);
  c.format.mime = Keep(owner, s[4]);
  c.format.id = Keep(owner, s[5]);
  c.format.has_mime = s[6].cast<bool>();
  c.basis = EnumOf(s[7], sorn::Candidate::Basis::kLeading);
  c.points = s[8].cast<int32_t>();
  c.share = s[9].cast<double>();
  c.traced = s[10].cast<bool>();
  // An untraced candidate has None at index 11, and its trace stays as constructed.
  if (c.traced && !s[11].is_none()) c.trace = TraceOf(s[11].cast<py::tuple>(), owner);
  c.confidence = s[12].cast<double>();
  for (const py::handle& h : s[13].cast<py::list>()) {
    const auto t = h.cast<py::tuple>();
    c.text_features.push_back(
        {t[0].cast<std::string>(), t[1].cast<std::string>(), t[2].cast<double>()});
  }
  c.text_model_format = Keep(owner, s[14]);
  c.format.puid = Keep(owner, s[15]);
  return c;
}

// The pack's identity as the record gives it: none for an input not read.
py::tuple PackIdentity(const std::shared_ptr<const PackInUse>& pack, int32_t definitions) {
  return py::make_tuple(pack ? pack->sha256 : std::string(), definitions);
}

std::shared_ptr<PackInUse> RebuiltPack(const py::handle& identity) {
  const auto t = identity.cast<py::tuple>();
  return std::make_shared<PackInUse>(t[0].cast<std::string>(), t[1].cast<int32_t>());
}

}  // namespace

// The definition count comes from the live pack if the result points to one, else from the
// holder's definitions_rebuilt. ResultFromState sets no result.pack, so a rebuilt result that is
// pickled again goes the second way.
py::tuple ResultState(const PyResult& r) {
  const cli::Report& report = r.report();
  const sorn::Result& result = report.result;
  py::list candidates;
  for (const sorn::Candidate& c : result.candidates) candidates.append(OneCandidate(c));
  const sorn::TextInfo& text = result.text;
  // The pack's definitions, for the record's "pack": -1 when the result
  // names none.
  const int32_t definitions =
      result.pack ? result.pack->size() : (r.pack() ? r.pack()->definitions_rebuilt : -1);
  return py::make_tuple(kStateForm, Bytes(report.path), report.is_stdin,
                        static_cast<int>(report.kind), static_cast<int>(report.special),
                        Bytes(report.detail), static_cast<int>(result.status.code()),
                        Bytes(result.status.message()), result.size, result.total_points,
                        candidates,
                        py::make_tuple(text.checked, text.text, Bytes(text.encoding), text.bom,
                                       Bytes(text.line_endings), Bytes(text.rule)),
                        report.ext_mismatch, r.explain(), PackIdentity(r.pack(), definitions));
}

std::unique_ptr<PyResult> ResultFromState(const py::tuple& state) {
  // The tests run left to right: the size before state[0] is touched, the type before the cast. An
  // empty tuple or a str in first place thus ends in this ValueError, not in an index or cast
  // error.
  if (state.size() != 15 || !py::isinstance<py::int_>(state[0]) ||
      state[0].cast<int>() != kStateForm) {
    throw py::value_error("not the state of a result of this sornlib");
  }
  std::shared_ptr<PackInUse> owner = RebuiltPack(state[14]);
  cli::Report report;
  report.path = state[1].cast<std::string>();
  report.is_stdin = state[2].cast<bool>();
  report.kind = EnumOf(state[3], cli::Report::Kind::kEncrypted);
  report.special = EnumOf(state[4], cli::Report::Special::kSocket);
  report.detail = state[5].cast<std::string>();
  sorn::Result& result = report.result;
  const auto code = EnumOf(state[6], sorn::Status::Code::kInvalidArgument);
  // For an OK code the default status stays and the stored message is not read.
  if (code != sorn::Status::Code::kOk) {
    result.status = sorn::Status(code, state[7].cast<std::string>());
  }
  result.size = state[8].cast<uint64_t>();
  result.total_points = state[9].cast<int64_t>();
  for (const py::handle& c : state[10].cast<py::list>()) {
    result.candidates.push_back(CandidateOf(c.cast<py::tuple>(), owner.get()));
  }
  const auto text = state[11].cast<py::tuple>();
  result.text.checked = text[0].cast<bool>();
  result.text.text = text[1].cast<bool>();
  result.text.encoding = Keep(owner.get(), text[2]);
  result.text.bom = text[3].cast<bool>();
  result.text.line_endings = Keep(owner.get(), text[4]);
  result.text.rule = Keep(owner.get(), text[5]);
  report.ext_mismatch = state[12].cast<bool>();
  const bool explain = state[13].cast<bool>();
  // The views set above point into texts held by owner, so it goes along with the report. Moving
  // the shared_ptr leaves the PackInUse itself in place, and the views stay valid.
  return std::make_unique<PyResult>(std::move(report), std::move(owner), explain);
}

py::tuple CandidateState(const PyCandidate& c) {
  // No definition count is looked up for a lone candidate: -1 stands in its place, and the digest
  // alone names the pack.
  return py::make_tuple(kStateForm, OneCandidate(c.candidate()), PackIdentity(c.pack(), -1));
}

std::unique_ptr<PyCandidate> CandidateFromState(const py::tuple& state) {
  if (state.size() != 3 || !py::isinstance<py::int_>(state[0]) ||
      state[0].cast<int>() != kStateForm) {
    throw py::value_error("not the state of a candidate of this sornlib");
  }
  std::shared_ptr<PackInUse> owner = RebuiltPack(state[2]);
  sorn::Candidate c = CandidateOf(state[1].cast<py::tuple>(), owner.get());
  return std::make_unique<PyCandidate>(c, std::move(owner));
}

}  // namespace sornlib
