// The Python faces of one identification: Result and Candidate, each over
// the report that sorn prints for the same input, so that to_dict() and
// to_json() are sorn's --json record, keys and values, by construction.
#ifndef SORN_PYTHON_RECORDS_H_
#define SORN_PYTHON_RECORDS_H_

#include <pybind11/pybind11.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "json_writer.h"
#include "record_json.h"
#include "report.h"
#include "sorn/identifier.h"

namespace sornlib {

namespace py = pybind11;
namespace cli = sorn::cli;

// Python values made from what is written to it, as json.loads makes them
// from the text (objects keep their key order); texts that are not UTF-8
// get U+FFFD. Needs the GIL.
class PythonSink final : public cli::JsonSink {
 public:
  void BeginObject() override;
  void EndObject() override;
  void BeginArray() override;
  void EndArray() override;
  void Key(std::string_view key) override;
  void String(std::string_view bytes) override;
  void Int(int64_t value) override;
  void Uint(uint64_t value) override;
  void Double(double value) override;
  void Bool(bool value) override;
  void Null() override;

  // The value written, once it is whole.
  py::object Take();

 private:
  void Put(py::object value);

  std::vector<py::object> open_;  // the dicts and lists being filled, innermost last
  std::vector<py::object> keys_;  // for each open dict, the key of the value to come
  py::object done_;
};

// The other way: dicts (str keys, in their order), lists and tuples, str,
// int, float, bool and None written to `out`. TypeError for anything else.
void WritePython(const py::handle& o, cli::JsonSink* out);

// sornlib.UsageError, made when the module is imported, and raising it.
void SetUsageError(PyObject* type);
[[noreturn]] void RaiseUsage(const std::string& message);

// A name from Python (str, bytes or os.PathLike) as the bytes the system
// takes: os.fsencode's. TypeError or ValueError (an embedded NUL) else.
std::string FsPath(const py::handle& name, const char* what);

// The same for one name of many: false when `name` is not a name, with
// `*error` the reason (the message of what the conversion raised) and
// `*path` the name as a record shows it. Raises again only what is not an
// Exception (KeyboardInterrupt, SystemExit).
bool NameOf(const py::handle& name, const char* what, std::string* path, std::string* error);

// The report of bytes or a stream, named `name` (none: the record's "file"
// is "-", as sorn writes for standard input), once `report->result` is set:
// identified, unknown, or an error with the result's reason.
void SettleReport(cli::Report* report);

// A pack as the records name it: the pack, which keeps the views of its
// results alive, and its SHA-256, worked out once.
struct PackInUse {
  explicit PackInUse(std::shared_ptr<const sorn::Pack> p)
      : pack(std::move(p)), sha256(pack->sha256()) {}
  // A rebuilt (unpickled) result's: no pack, the identity its record names
  // (an empty SHA-256, or -1 definitions: none), and the texts its views
  // point into, filled before it is shared.
  PackInUse(std::string sha, int32_t definitions)
      : sha256(std::move(sha)), definitions_rebuilt(definitions) {}
  std::shared_ptr<const sorn::Pack> pack;
  std::string sha256;
  int32_t definitions_rebuilt = -1;
  std::deque<std::string> texts;
};

// The record of one identification. Immutable once made: the report needs
// no GIL to be made, the Python values are made when asked for.
class PyResult {
 public:
  // `pack`: the pack whose views the report's candidates hold (none for an
  // input that was not read).
  PyResult(cli::Report&& report, std::shared_ptr<const PackInUse> pack, bool explain)
      : report_(std::move(report)), pack_(std::move(pack)), explain_(explain) {}
  PyResult(const PyResult&) = delete;
  PyResult& operator=(const PyResult&) = delete;

  const cli::Report& report() const { return report_; }
  const std::shared_ptr<const PackInUse>& pack() const { return pack_; }
  bool explain() const { return explain_; }

  py::object Path() const;
  py::object Error() const;
  py::object Detail() const;
  py::list Candidates() const;
  py::object Best() const;
  py::object ToDict() const;
  py::str ToJson() const;
  std::string Repr() const;

 private:
  cli::RecordOptions Options() const;

  cli::Report report_;
  std::shared_ptr<const PackInUse> pack_;
  bool explain_;
};

// One candidate of a result, with the pack that its texts belong to.
class PyCandidate {
 public:
  PyCandidate(const sorn::Candidate& c, std::shared_ptr<const PackInUse> pack)
      : c_(c), pack_(std::move(pack)) {}

  const sorn::Candidate& candidate() const { return c_; }
  const std::shared_ptr<const PackInUse>& pack() const { return pack_; }
  py::object Mime() const;
  py::tuple Puid() const;
  py::object Id() const;
  py::object Explain() const;
  std::string Repr() const;

 private:
  sorn::Candidate c_;
  std::shared_ptr<const PackInUse> pack_;
};

// Raises the Python error that a single call gives for a result it could
// not make: OSError (with the errno that its reason names, so that Python
// picks FileNotFoundError, PermissionError, IsADirectoryError...) for a
// path or stream that could not be read, or that is not a regular file.
// Returns normally for a result that was read.
void RaiseUnlessRead(const PyResult& r);

void BindRecords(py::module_& m);

}  // namespace sornlib

#endif  // SORN_PYTHON_RECORDS_H_
