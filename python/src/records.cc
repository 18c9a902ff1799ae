/*
 * Turns identification reports into Python values, JSON text and exceptions, and registers the
 * classes that expose them. A report is written either through PythonSink, which builds nested
 * dicts and lists on a stack, or as a line of text; WritePython goes the other way, from Python
 * values into a sink. Results and candidates share ownership of the pack, since the candidates'
 * texts are views into it. Failed Python C calls leave a pending error, which throwing
 * error_already_set picks up. Code here that touches Python objects needs the GIL, and
 * SetUsageError has to run before RaiseUsage.
 */
#include "records.h"

#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "explain_text.h"
#include "record_json.h"
#include "result_state.h"

namespace sornlib {
namespace {

// With "replace", malformed bytes become U+FFFD, so a null result means a failure such as lack of
// memory, not bad input. The decoder returns a new reference, which the steal hands over without
// counting it again.
py::str Utf8(std::string_view s) {
  PyObject* o = PyUnicode_DecodeUTF8(s.data(), static_cast<Py_ssize_t>(s.size()), "replace");
  if (o == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(o);
}

// Uses the file system encoding and its error handler rather than Utf8's replacement, so that a
// name survives the trip to Python and back. Where these are UTF-8 and surrogateescape, byte 0xFF
// becomes U+DCFF, which FsPath turns into 0xFF again.
py::object FsName(const std::string& s) {
  PyObject* o = PyUnicode_DecodeFSDefaultAndSize(s.data(), static_cast<Py_ssize_t>(s.size()));
  if (o == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(o);
}

// A record's keys are few: each is made once, interned (under the GIL).
const py::object& Key(const std::string& key) {
  // Never deleted: destroying the map at process exit would release Python objects when the
  // interpreter may already be gone. References returned from it stay valid as it grows, because
  // an unordered_map does not move its elements when it rehashes.
  static auto* keys = new std::unordered_map<std::string, py::object>();
  auto it = keys->find(key);
  if (it == keys->end()) {
    PyObject* k = PyUnicode_InternFromString(key.c_str());
    if (k == nullptr) throw py::error_already_set();
    it = keys->emplace(key, py::reinterpret_steal<py::object>(k)).first;
  }
  return it->second;
}

// The errno whose text is `reason`, or 0: the sources report the system's
// text only.
int ErrnoOf(const std::string& reason) {
  // The whole text must match: where strerror(2) is "No such file or directory", that exact text
  // gives 2, while the same text with a path added gives 0. The lowest matching number wins.
  for (int e = 1; e < 256; ++e) {
    if (reason == std::strerror(e)) return e;
  }
  return 0;
}

PyObject* usage_error = nullptr;  // borrowed from the module, which keeps it

}  // namespace

void SetUsageError(PyObject* type) { usage_error = type; }

// Leaves the message as the pending Python error and throws to carry it out through the C++
// frames. usage_error starts null, so SetUsageError must have been called by then.
void RaiseUsage(const std::string& message) {
  PyErr_SetString(usage_error, message.c_str());
  throw py::error_already_set();
}

// Places a finished value by what is open: with nothing open it is the root, in a dict it goes
// under the pending key, in a list it is appended. Scalars and closed containers both come through
// here.
void PythonSink::Put(py::object value) {
  if (open_.empty()) {
    done_ = std::move(value);
    return;
  }
  const py::object& into = open_.back();
  if (PyDict_Check(into.ptr())) {
    // The key's slot starts as a null object, so Key must come before a dict's first value. The
    // slot is not cleared after use: a second value without a new Key would overwrite the first.
    // Both PyDict_SetItem and PyList_Append take their own reference, so `value` can release its
    // own on return.
    if (PyDict_SetItem(into.ptr(), keys_.back().ptr(), value.ptr()) != 0) {
      throw py::error_already_set();
    }
  } else if (PyList_Append(into.ptr(), value.ptr()) != 0) {
    throw py::error_already_set();
  }
}

void PythonSink::BeginObject() {
  open_.push_back(py::dict());
  // BeginArray pushes a slot too, though a list has no use for it: open_ and keys_ then keep the
  // same depth, and EndObject can pop both without asking what it closes.
  keys_.emplace_back();
}

void PythonSink::BeginArray() {
  open_.push_back(py::list());
  keys_.emplace_back();
}

void PythonSink::EndObject() {
  // The container must leave the stack before Put, or it would be put into itself. For {"a": [1]},
  // closing the list leaves the dict on top with "a" pending, so the list is stored there; closing
  // the dict leaves the stack empty, so it becomes the root.
  py::object done = std::move(open_.back());
  open_.pop_back();
  keys_.pop_back();
  Put(std::move(done));
}

// Closing is the same for both kinds, since Put looks at the parent and not at what has just been
// closed.
void PythonSink::EndArray() { EndObject(); }

// The namespace is spelled out because plain Key would name this member function, not the
// interning one.
void PythonSink::Key(std::string_view key) { keys_.back() = sornlib::Key(std::string(key)); }
void PythonSink::String(std::string_view bytes) { Put(Utf8(bytes)); }
void PythonSink::Int(int64_t value) { Put(py::int_(value)); }
void PythonSink::Uint(uint64_t value) { Put(py::int_(value)); }
void PythonSink::Double(double value) { Put(py::float_(value)); }
void PythonSink::Bool(bool value) { Put(py::bool_(value)); }
void PythonSink::Null() { Put(py::none()); }

// Moves the root out, so it can be taken once: a second call, or one before the outermost
// container is closed, gives a null object and not None.
py::object PythonSink::Take() { return std::move(done_); }

// Recurses through containers and writes as it goes, so an exception thrown part way leaves `out`
// with an unfinished value.
void WritePython(const py::handle& o, cli::JsonSink* out) {
  if (o.is_none()) return out->Null();
  // Must stand before the int test: Python's bool is a subclass of int, and True would otherwise
  // be written as 1.
  if (PyBool_Check(o.ptr())) return out->Bool(o.ptr() == Py_True);
  if (PyLong_Check(o.ptr())) {
    int overflow = 0;
    // `overflow` gives the side on which the value leaves the signed range. 2**63 - 1 goes out as
    // Int; 2**63 sets it to 1 and goes out as Uint; 2**64 fits neither, and the cast to uint64_t
    // throws.
    const long long v = PyLong_AsLongLongAndOverflow(o.ptr(), &overflow);
    if (overflow == 0) return out->Int(static_cast<int64_t>(v));
    if (overflow > 0) return out->Uint(o.cast<uint64_t>());
    throw py::value_error("an int below -2**63 has no JSON number here");
  }
  if (PyFloat_Check(o.ptr())) return out->Double(PyFloat_AS_DOUBLE(o.ptr()));
  if (PyUnicode_Check(o.ptr())) {
    Py_ssize_t n = 0;
    // The pointer belongs to the str object, which caches its UTF-8 form, so nothing is freed here
    // and the view holds only while `o` lives.
    const char* s = PyUnicode_AsUTF8AndSize(o.ptr(), &n);
    if (s == nullptr) {
      // Surrogate escapes of bytes that are not UTF-8, as the record's
      // line shows them: U+FFFD.
      PyErr_Clear();
      const py::bytes b =
          py::reinterpret_steal<py::bytes>(PyUnicode_AsEncodedString(o.ptr(), "utf-8", "replace"));
      if (!b) throw py::error_already_set();
      return out->String(std::string_view(PyBytes_AS_STRING(b.ptr()),
                                          static_cast<size_t>(PyBytes_GET_SIZE(b.ptr()))));
    }
    return out->String(std::string_view(s, static_cast<size_t>(n)));
  }
  if (PyDict_Check(o.ptr())) {
    out->BeginObject();
    for (const auto& [key, value] : py::reinterpret_borrow<py::dict>(o)) {
      // Keys are checked one at a time, after BeginObject: when a bad one throws, the pairs before
      // it are already in the sink.
      if (!PyUnicode_Check(key.ptr())) throw py::type_error("a record's keys are str");
      out->Key(key.cast<std::string>());
      WritePython(value, out);
    }
    return out->EndObject();
  }
  // A tuple is written as an array, so reading it back through PythonSink gives a list.
  if (PyList_Check(o.ptr()) || PyTuple_Check(o.ptr())) {
    out->BeginArray();
    for (const py::handle& v : o) WritePython(v, out);
    return out->EndArray();
  }
  throw py::type_error(std::string("a record holds no ") + Py_TYPE(o.ptr())->tp_name);
}

std::string FsPath(const py::handle& name, const char* what) {
  // Refused ahead of the converter so that the message can name the argument through `what`.
  if (name.is_none()) {
    throw py::type_error(std::string(what) + " must be str, bytes or os.PathLike, not None");
  }
  PyObject* bytes = nullptr;
  // On success the converter stores a new reference to a bytes object. `held` owns it until the
  // returned string has copied the bytes; without it each call would leak one object.
  if (PyUnicode_FSConverter(name.ptr(), &bytes) == 0) throw py::error_already_set();
  const py::bytes held = py::reinterpret_steal<py::bytes>(bytes);
  return {PyBytes_AS_STRING(bytes), static_cast<size_t>(PyBytes_GET_SIZE(bytes))};
}

// Works in three steps: names with a zero byte are passed through, other names go to FsPath, and
// if that fails the reason and a printable form are gathered. After a false return, *path is for
// display and need not be a name that can be opened.
bool NameOf(const py::handle& name, const char* what, std::string* path, std::string* error) {
  // A text or bytes with a zero byte goes on as it stands, so that opening
  // it refuses it with the reason sorn gives for such a name in a list.
  if (PyBytes_Check(name.ptr()) &&
      std::memchr(PyBytes_AS_STRING(name.ptr()), 0, PyBytes_GET_SIZE(name.ptr())) != nullptr) {
    *path = std::string(PyBytes_AS_STRING(name.ptr()), PyBytes_GET_SIZE(name.ptr()));
    return true;
  }
  // PyUnicode_FindChar gives the index of the first NUL, -1 for none and -2 on error, so only 0
  // and above mean found. The text is then encoded directly, because the converter in FsPath
  // raises ValueError for an embedded NUL.
  if (PyUnicode_Check(name.ptr()) &&
      PyUnicode_FindChar(name.ptr(), 0, 0, PyUnicode_GET_LENGTH(name.ptr()), 1) >= 0) {
    if (PyObject* b = PyUnicode_EncodeFSDefault(name.ptr()); b != nullptr) {
      const py::bytes held = py::reinterpret_steal<py::bytes>(b);
      *path = std::string(PyBytes_AS_STRING(b), PyBytes_GET_SIZE(b));
      return true;
    }
    PyErr_Clear();  // a lone surrogate too: told below
  }
  // Failure comes in two forms. error_already_set carries a Python error, including whatever an
  // object's own __fspath__ raised; builtin_exception is the type_error FsPath throws for None,
  // which has not yet become a Python error and so needs its own handler.
  try {
    *path = FsPath(name, what);
    return true;
  } catch (py::error_already_set& e) {
    if (!e.matches(PyExc_Exception)) throw;
    *error = py::str(e.value()).cast<std::string>();
  } catch (const py::builtin_exception& e) {
    *error = e.what();
  }
  // The name as the record shows it: a text as it stands (a NUL kept, a
  // lone surrogate escaped), bytes as they are, anything else by its repr.
  try {
    py::object shown = py::reinterpret_borrow<py::object>(name);
    if (!PyUnicode_Check(name.ptr()) && !PyBytes_Check(name.ptr())) shown = py::repr(name);
    if (PyUnicode_Check(shown.ptr())) shown = shown.attr("encode")("utf-8", "backslashreplace");
    *path = shown.cast<std::string>();
  } catch (py::error_already_set& e) {
    // An object's own repr may raise as well; the name then falls back to its type, such as <Foo>.
    // KeyboardInterrupt and the like still pass through.
    if (!e.matches(PyExc_Exception)) throw;
    *path = std::string("<") + Py_TYPE(name.ptr())->tp_name + ">";
  }
  return false;
}

void SettleReport(cli::Report* r) {
  // The status is tested before the candidates: a failed read with no candidates would otherwise
  // count as unknown. On success `detail` is left as it was.
  if (!r->result.status.ok()) {
    r->kind = cli::Report::Kind::kError;
    r->detail = r->result.status.message();
  } else {
    r->kind =
        r->result.candidates.empty() ? cli::Report::Kind::kUnknown : cli::Report::Kind::kIdentified;
  }
}

py::object PyResult::Path() const {
  return report_.is_stdin ? py::object(py::none()) : FsName(report_.path);
}

// Depends on the kind and not on whether detail is empty, because links and special files use the
// same field for other texts, which Detail returns.
py::object PyResult::Error() const {
  return report_.kind == cli::Report::Kind::kError ? py::object(Utf8(report_.detail))
                                                   : py::object(py::none());
}

py::object PyResult::Detail() const {
  return report_.detail.empty() ? py::object(py::none()) : py::object(Utf8(report_.detail));
}

py::list PyResult::Candidates() const {
  const auto& candidates = report_.result.candidates;
  py::list list(candidates.size());
  for (size_t i = 0; i < candidates.size(); ++i) {
    // Each element is a fresh copy whose ownership passes to Python, and it holds the pack as
    // well, so a candidate stays usable after its result is gone. The list is made at full length,
    // and every slot has to be filled before it is returned.
    list[i] = py::cast(std::make_unique<PyCandidate>(candidates[i], pack_));
  }
  return list;
}

py::object PyResult::Best() const {
  const auto& candidates = report_.result.candidates;
  // Relies on the candidates being ordered best first. The object is a new copy, not the one found
  // in a list from Candidates.
  if (candidates.empty()) return py::none();
  return py::cast(std::make_unique<PyCandidate>(candidates[0], pack_));
}

cli::RecordOptions PyResult::Options() const {
  cli::RecordOptions o;
  o.explain = explain_;
  if (pack_) {
    o.pack_sha256 = pack_->sha256;
    // Only a result rebuilt from a pickle lacks the pack itself, and it passes on the definition
    // count it kept. With a live pack the option stays at its default.
    if (!pack_->pack) o.pack_definitions = pack_->definitions_rebuilt;
  }
  return o;
}

py::object PyResult::ToDict() const {
  PythonSink out;
  cli::WriteRecord(report_, Options(), &out);
  return out.Take();
}

py::str PyResult::ToJson() const {
  std::string line;
  line.reserve(1024);  // most records: one allocation
  // The appended line ends in a newline, which the size less one below cuts off. That subtraction
  // also relies on the line never being empty.
  cli::AppendRecordLine(report_, Options(), &line);
  // The line is UTF-8 by construction: made into a str without a check.
  PyObject* o = PyUnicode_FromStringAndSize(line.data(), static_cast<Py_ssize_t>(line.size() - 1));
  if (o == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(o);
}

std::string PyResult::Repr() const {
  std::string s = "<sornlib.Result ";
  // repr escapes lone surrogates from undecodable path bytes, which lets the cast to a UTF-8
  // string succeed.
  s += py::repr(Path()).cast<std::string>();
  s += ' ';
  s += cli::StatusName(report_.kind);
  const auto& candidates = report_.result.candidates;
  if (!candidates.empty()) s += ": " + sorn::ToUtf8(candidates[0].format.type);
  if (!report_.detail.empty()) s += ": " + report_.detail;
  return s + ">";
}

// The has_mime flag decides, so a type that is present but empty gives "" and not None. Id goes by
// emptiness instead, and Puid gives an empty tuple where there is nothing.
py::object PyCandidate::Mime() const {
  return c_.format.has_mime ? py::object(Utf8(sorn::ToUtf8(c_.format.mime)))
                            : py::object(py::none());
}

py::tuple PyCandidate::Puid() const {
  const std::vector<std::string> puids = cli::PuidList(c_.format.puid);
  py::tuple t(puids.size());
  for (size_t i = 0; i < puids.size(); ++i) t[i] = Utf8(puids[i]);
  return t;
}

py::object PyCandidate::Id() const {
  return c_.format.id.empty() ? py::object(py::none())
                              : py::object(Utf8(sorn::ToUtf8(c_.format.id)));
}

py::object PyCandidate::Explain() const {
  // Without a recorded trace there is nothing to write. The text layer's candidates have a writer
  // of their own, which takes the whole candidate and not just its trace.
  if (!c_.traced) return py::none();
  PythonSink out;
  if (c_.basis == sorn::Candidate::Basis::kText) {
    cli::WriteTextExplain(c_, &out);
  } else {
    cli::WriteExplain(c_.trace, &out);
  }
  return out.Take();
}

std::string PyCandidate::Repr() const {
  char share[32];
  // Rounds to one decimal, so a share of 66.666 shows as 66.7%. snprintf cuts a longer number to
  // fit the buffer rather than run past it.
  std::snprintf(share, sizeof share, "%.1f", c_.share);
  return "<sornlib.Candidate " + std::to_string(c_.rank) + ": " + sorn::ToUtf8(c_.format.type) +
         " (" + sorn::ToUtf8(c_.format.ext) + ") " + std::to_string(c_.points) + " points, " +
         share + "%>";
}

void RaiseUnlessRead(const PyResult& r) {
  using Kind = cli::Report::Kind;
  const cli::Report& report = r.report();
  if (report.kind == Kind::kIdentified || report.kind == Kind::kUnknown) return;
  const py::object filename = r.Path();
  py::object error;
  if (report.kind == Kind::kFolder) {
    // Called with an errno, a text and a filename, OSError's constructor returns the matching
    // subclass, here IsADirectoryError.
    error =
        py::reinterpret_borrow<py::object>(PyExc_OSError)(EISDIR, std::strerror(EISDIR), filename);
  } else if (const int e = report.kind == Kind::kError ? ErrnoOf(report.detail) : 0; e != 0) {
    // The errno found from the text lets Python choose the subclass: ENOENT, for instance, gives
    // FileNotFoundError.
    error = py::reinterpret_borrow<py::object>(PyExc_OSError)(e, Utf8(report.detail), filename);
  } else {
    // With no errno to give, OSError gets the text alone and stays a plain OSError, so the
    // filename has to be set as an attribute afterwards. A link whose detail is "b" reads "a
    // symbolic link to b, not followed".
    std::string why = report.detail;
    if (report.kind == Kind::kSpecial) why += ", not a regular file: not read";
    if (report.kind == Kind::kLink) why = "a symbolic link to " + why + ", not followed";
    error = py::reinterpret_borrow<py::object>(PyExc_OSError)(Utf8(why));
    error.attr("filename") = filename;
  }
  // Raises with the object's actual type, since the constructor may have returned a subclass of
  // OSError. PyErr_SetObject takes its own references, so `error` can be released as the throw
  // unwinds.
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
  throw py::error_already_set();
}

// Has to run before any py::cast of these types. Neither class is given an init, so Python code
// cannot make one by calling it; objects come from C++ or from unpickling.
void BindRecords(py::module_& m) {
  py::class_<PyCandidate>(m, "Candidate", R"(One candidate type of a result, best first.

Texts come from the pack (Windows-1252) as readable text; bytes that have no
visible character read as \xHH.)")
      .def_property_readonly(
          "rank", [](const PyCandidate& c) { return c.candidate().rank; }, "Rank, from 1.")
      .def_property_readonly(
          "definition", [](const PyCandidate& c) { return c.candidate().format.definition; },
          "The definition's index in the pack, from 1.")
      .def_property_readonly(
          "type", [](const PyCandidate& c) { return sorn::ToUtf8(c.candidate().format.type); },
          "The type name.")
      .def_property_readonly(
          "ext", [](const PyCandidate& c) { return sorn::ToUtf8(c.candidate().format.ext); },
          "The usual extension; several are separated by '/' (\"TIF/TIFF\").")
      .def_property_readonly("mime", &PyCandidate::Mime,
                             "The MIME type, or None when the definition has none.")
      .def_property_readonly("puid", &PyCandidate::Puid,
                             "The format's PRONOM identifiers (\"fmt/276\"), as in sorn --json; "
                             "empty when it has none.")
      .def_property_readonly("id", &PyCandidate::Id, "The definition's stable identifier, or None.")
      .def_property_readonly(
          "basis",
          [](const PyCandidate& c) { return std::string(sorn::BasisName(c.candidate().basis)); },
          "\"pack\" for a definition of the pack; \"container\" for the container layer's "
          "candidate (a definition named by a ZIP or compound file's directory); \"text\" for "
          "the text layer's candidate; \"empty\" for the one candidate of empty contents. "
          "The last three have no points.")
      .def_property_readonly(
          "points", [](const PyCandidate& c) { return c.candidate().points; }, "Its points.")
      .def_property_readonly(
          "share", [](const PyCandidate& c) { return c.candidate().share; },
          "Its points as a percentage of the points of every candidate.")
      .def_property_readonly(
          "confidence",
          [](const PyCandidate& c) -> py::object {
            const sorn::Candidate& k = c.candidate();
            // A negative confidence means that there is none: a text candidate with 0.93 gives
            // 0.93, one with -1 gives None, and a candidate of another basis gives None whatever
            // the field holds. The lambda's return type is written out because its branches return
            // different types.
            if (k.basis != sorn::Candidate::Basis::kText || k.confidence < 0) return py::none();
            return py::float_(k.confidence);
          },
          "For the text layer's candidate, how sure it is: 1 when an exact check of structure "
          "decided, else the learned model's calibrated probability; None for the pack's "
          "candidates and where a test of structure alone decided.")
      .def_property_readonly("explain", &PyCandidate::Explain,
                             "Why it matched (patterns, strings, points) as sorn --json "
                             "--explain gives it, or None when not asked for.")
      .def(py::pickle(&CandidateState, &CandidateFromState))
      .def("__repr__", &PyCandidate::Repr);

  // The properties are read-only, in keeping with a result that does not change once made. Those
  // bound to methods such as Path or Best build their Python value again at each access, so code
  // that reads one in a loop does better to keep it.
  py::class_<PyResult>(m, "Result", R"(What one identification found.

status is "identified" (at least one candidate), "unknown" (read, nothing
matched) or "error" (not read: see error); results of a batch may also be
"folder", "special" (a device, socket or pipe: not read), "link" or
"skipped", as sorn reports names of those kinds.)")
      .def_property_readonly("path", &PyResult::Path,
                             "The path, or the name given for bytes or a stream (else None).")
      .def_property_readonly(
          "status", [](const PyResult& r) { return cli::StatusName(r.report().kind); },
          "identified, unknown, error (and in batches folder, special, link, skipped).")
      .def_property_readonly("error", &PyResult::Error,
                             "Why the input could not be read, for status error; else None.")
      .def_property_readonly("detail", &PyResult::Detail,
                             "sorn's detail: the error, the kind of special file, a link's "
                             "target; else None.")
      .def_property_readonly(
          "size", [](const PyResult& r) { return r.report().result.size; },
          "Bytes of the contents.")
      .def_property_readonly(
          "total_points", [](const PyResult& r) { return r.report().result.total_points; },
          "The points of every candidate together.")
      .def_property_readonly("candidates", &PyResult::Candidates,
                             "Every candidate, best first (a new list at each access).")
      .def_property_readonly("best", &PyResult::Best, "The best candidate, or None.")
      .def_property_readonly("explained", &PyResult::explain,
                             "Whether each candidate carries its explanation.")
      .def("to_dict", &PyResult::ToDict,
           "The record of sorn --json for this input: the same keys, in the same order.")
      .def("to_json", &PyResult::ToJson,
           "The line that sorn --json prints for this input, without its newline.")
      .def(py::pickle(&ResultState, &ResultFromState))
      .def("__repr__", &PyResult::Repr);
}

}  // namespace sornlib
