// sornlib._native: the C++ face for Python. Packs are shared and immutable;
// an Identifier takes an engine of its own from its pool for every call, so
// any number of Python threads may use one at once. Every call that opens a
// file, reads a buffer or scans bytes runs without the GIL.
#include <pybind11/pybind11.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "batch.h"
#include "members.h"
#include "output.h"
#include "record_json.h"
#include "records.h"
#include "sorn/identifier.h"
#include "sources.h"

#ifndef SORNLIB_VERSION
#error "SORNLIB_VERSION is set by the build (the project's version)"
#endif

namespace sornlib {
namespace {

// A pack shared by identifiers; its texts live while any result holds it.
struct PyPack {
  // The Python method same compares this pointer, not the packs' bytes.
  std::shared_ptr<const sorn::Pack> pack;
};

// A held buffer of any object with the buffer protocol, read without a copy.
class HeldBuffer {
 public:
  // When this throws, the object was never complete and its destructor does not run, so
  // PyBuffer_Release is paired only with a successful PyObject_GetBuffer.
  HeldBuffer(const py::handle& data, const char* what) {
    // PyBUF_SIMPLE asks for one contiguous run of bytes. An object that can only give a strided
    // view, such as a memoryview with a step, fails here and gets the same TypeError as one
    // without a buffer.
    if (data.is_none() || PyUnicode_Check(data.ptr()) ||
        PyObject_GetBuffer(data.ptr(), &view_, PyBUF_SIMPLE) != 0) {
      // Drops the error that PyObject_GetBuffer left set, so that the TypeError below, which names
      // the argument, is the one the caller sees.
      PyErr_Clear();
      throw py::type_error(std::string(what) + " must be a bytes-like object, not " +
                           Py_TYPE(data.ptr())->tp_name);
    }
  }
  // Needs the GIL. Users of this class therefore declare the buffer outside the block that
  // releases the GIL, and it is destroyed after the GIL is back.
  ~HeldBuffer() { PyBuffer_Release(&view_); }
  // A copy would release the same view twice.
  HeldBuffer(const HeldBuffer&) = delete;
  HeldBuffer& operator=(const HeldBuffer&) = delete;

  // Valid only while this object lives. The held view also keeps a bytearray from being resized,
  // so the pointer stays good while the scan runs without the GIL.
  std::string_view bytes() const {
    return {static_cast<const char*>(view_.buf), static_cast<size_t>(view_.len)};
  }

 private:
  Py_buffer view_{};
};

// A report for bytes or a stream: named `name`, or "-" (sorn's standard
// input) without one.
cli::Report NamedReport(const py::handle& name) {
  // Needs the GIL, as FsPath reads a Python object; the callers make the report before they
  // release it. Only the name is filled in here, the rest is theirs.
  cli::Report r;
  if (name.is_none()) {
    r.path = "-";
    r.is_stdin = true;
  } else {
    r.path = FsPath(name, "name");
  }
  return r;
}

sorn::Request RequestFor(bool explain) {
  sorn::Request request;
  // The same pair of values, -1 and 0, that the two worker pools are built with, so explain asks
  // for the same on paths as on bytes and streams.
  request.trace_top = explain ? -1 : 0;
  return request;
}

// The identify methods for single inputs share one shape: arguments are checked and converted
// under the GIL, the GIL is released for the work, which fills plain cli::Report values, and
// PyResult objects are made once it is held again. New methods must keep Python objects out of the
// middle part, except through readers made for it, such as StreamReader and RangedSource.
class PyIdentifier {
 public:
  // One pack stands behind every member. The two pools start empty and make their workers at the
  // first calls, so an identifier that is only given bytes never makes any.
  explicit PyIdentifier(const PyPack& pack)
      : identifier_(pack.pack),
        in_use_(std::make_shared<const PackInUse>(pack.pack)),
        paths_(pack.pack, 0),
        explained_paths_(pack.pack, -1) {}

  PyPack pack() const { return PyPack{identifier_.pack()}; }

  std::unique_ptr<PyResult> IdentifyPath(const py::handle& path, bool explain) const {
    cli::Input input;
    input.path = FsPath(path, "path");
    // Looked at before it is opened: a pipe or a device is reported by its
    // kind, never opened (sorn without -s); a link is followed.
    input.follow = true;
    cli::Report report;
    {
      py::gil_scoped_release nogil;
      // A pool's explain_top is fixed when it is built, so explain chooses between two pools
      // instead of changing a worker that other calls may share.
      report = (explain ? explained_paths_ : paths_).Work(std::move(input));
    }
    auto r = std::make_unique<PyResult>(std::move(report), in_use_, explain);
    // A single path that could not be read becomes an exception. IdentifyPaths gives the same case
    // as a result, so that one bad name does not end the iteration.
    RaiseUnlessRead(*r);
    return r;
  }

  // The members of the archive at `path`, each a result as sorn -Z gives it,
  // and the file's own result last (with "members": how the walk went).
  py::list IdentifyMembers(const py::handle& path, bool explain, int depth, uint64_t members,
                           uint64_t bytes) const {
    // Zero is refused here. A negative members or bytes does not get this far, as pybind11 will
    // not convert it to uint64_t.
    if (depth < 1 || members < 1 || bytes < 1) {
      throw py::value_error("depth, members and bytes must be at least 1");
    }
    cli::Input input;
    input.path = FsPath(path, "path");
    input.follow = true;
    std::vector<cli::Report> reports;
    {
      py::gil_scoped_release nogil;
      // Work takes its input by rvalue, so it gets a copy: input.path is needed again for the
      // source and the walk.
      cli::Report file = (explain ? explained_paths_ : paths_).Work(cli::Input(input));
      // Only a file whose contents were looked at is walked. An error, a folder or a special file
      // skips the walk, goes to the end of the list as it is, and is raised below.
      if (file.kind == cli::Report::Kind::kIdentified || file.kind == cli::Report::Kind::kUnknown) {
        sorn::FileSource source(input.path);
        cli::InsideOptions limits;
        limits.depth = depth;
        limits.members = members;
        limits.bytes = bytes;
        limits.threads = static_cast<int>(std::min(8u, std::thread::hardware_concurrency()));
        // The callback runs without the GIL, so it only collects reports; turning them into Python
        // objects waits until the GIL is back.
        file.walk = cli::WalkInside(identifier_, RequestFor(explain), source, input.path, limits,
                                    [&](cli::Report&& m) { reports.push_back(std::move(m)); });
      }
      reports.push_back(std::move(file));
    }
    // The file's own report, pushed last, is taken out first, so that an unread file raises before
    // any member is converted. pop_back then removes the emptied entry, and the loop sees members
    // only.
    auto own = std::make_unique<PyResult>(std::move(reports.back()), in_use_, explain);
    RaiseUnlessRead(*own);
    reports.pop_back();
    py::list out;
    for (cli::Report& r : reports) {
      out.append(py::cast(std::make_unique<PyResult>(std::move(r), in_use_, explain)));
    }
    // Appended after the members, which keeps the order that the collecting gave: with two members
    // the list has three results and the file's is at index 2.
    out.append(py::cast(std::move(own)));
    return out;
  }

  std::unique_ptr<PyResult> IdentifyBytes(const py::handle& data, const py::handle& name,
                                          bool explain) const {
    // Declared before the GIL is released and destroyed after it is taken again, as the release of
    // the view needs it.
    HeldBuffer buffer(data, "data");
    cli::Report report = NamedReport(name);
    {
      py::gil_scoped_release nogil;
      report.result = identifier_.IdentifyBytes(buffer.bytes(), RequestFor(explain));
    }
    // Only the name and the result were filled in by hand, so the report is settled before it is
    // wrapped. Reports from a WorkerPool are used as they come.
    SettleReport(&report);
    return std::make_unique<PyResult>(std::move(report), in_use_, explain);
  }

  std::unique_ptr<PyResult> IdentifyStream(const py::handle& file, const py::handle& name,
                                           bool explain) const {
    // Either method will do, and the check comes before anything is read, so an object of the
    // wrong kind is refused by type and not by a failed read.
    if (!py::hasattr(file, "readinto") && !py::hasattr(file, "read")) {
      throw py::type_error(std::string("file must be a binary file object, not ") +
                           Py_TYPE(file.ptr())->tp_name);
    }
    // Carries an exception raised by the Python object's read across the C++ scan: the reader gets
    // its address, and IdentifyFrom raises what it holds once the GIL is back. It is declared
    // first so that it outlives the reader.
    PendingError error;
    StreamReader reader(file.ptr(), &error);
    sorn::StreamSource source(
        [&reader](char* out, size_t n, size_t* got) { return reader(out, n, got); });
    return IdentifyFrom(source, name, explain, &error);
  }

  std::unique_ptr<PyResult> IdentifyRanged(uint64_t size, const py::handle& read,
                                           const py::handle& name, bool explain) const {
    // Checked before the source is made, so a wrong argument is a TypeError here and not an error
    // kept from the first read.
    if (!PyCallable_Check(read.ptr())) throw py::type_error("read must be callable");
    PendingError error;
    // The size is the caller's word; the source gets it together with the callable and the place
    // for a pending exception.
    RangedSource source(size, read.ptr(), &error);
    return IdentifyFrom(source, name, explain, &error);
  }

  std::unique_ptr<PathResults> IdentifyPaths(const py::object& paths, const py::object& jobs,
                                             bool explain, bool follow_links) const {
    // A str is itself an iterable: "ab" would be taken as the two paths "a" and "b", and bytes
    // would give integers.
    if (PyUnicode_Check(paths.ptr()) || PyBytes_Check(paths.ptr())) {
      throw py::type_error("paths must be an iterable of paths, not one path");
    }
    // Checked before py::iter is called, so a wrong jobs leaves the iterable untouched.
    const size_t threads = JobsOf(jobs);
    // No name is pulled here. The iterator holds in_use_ itself, so it can outlive this
    // identifier.
    return std::make_unique<PathResults>(in_use_, py::iter(paths), follow_links, threads, explain);
  }

  std::unique_ptr<PathResults> IdentifyWalk(const py::object& roots, bool follow_links,
                                            const py::object& jobs, bool explain) const {
    std::vector<std::string> names;
    // One root may be given bare. The test for __fspath__ catches os.PathLike objects, which would
    // otherwise go to the loop below and fail there as not iterable.
    if (PyUnicode_Check(roots.ptr()) || PyBytes_Check(roots.ptr()) ||
        PyObject_HasAttrString(roots.ptr(), "__fspath__")) {
      names.push_back(FsPath(roots, "root"));
    } else {
      // Unlike the names of IdentifyPaths, the roots are all read now, so a root of the wrong type
      // raises from this call and not during the iteration.
      for (const py::handle& root : roots) names.push_back(FsPath(root, "each root"));
    }
    const size_t threads = JobsOf(jobs);
    return std::make_unique<PathResults>(in_use_, std::move(names), follow_links, threads, explain);
  }

 private:
  // Shared end of the stream and ranged calls. Called with the GIL held; source and error must
  // belong to the same call, since error is where the source's reader leaves a Python exception.
  std::unique_ptr<PyResult> IdentifyFrom(sorn::Source& source, const py::handle& name, bool explain,
                                         PendingError* error) const {
    cli::Report report = NamedReport(name);
    {
      py::gil_scoped_release nogil;
      report.result = identifier_.Identify(source, RequestFor(explain));
    }
    // Comes before the report is looked at: when the caller's own read raised, that exception is
    // the one to show, not a read error derived from it.
    error->RaiseIfAny();
    SettleReport(&report);
    auto r = std::make_unique<PyResult>(std::move(report), in_use_, explain);
    RaiseUnlessRead(*r);
    return r;
  }

  sorn::Identifier identifier_;              // for bytes and streams
  std::shared_ptr<const PackInUse> in_use_;  // what the records name
  // Const methods may use the pools at the same time, as each pool guards its idle workers with
  // its own mutex.
  WorkerPool paths_;                         // for paths, as sorn looks at them
  WorkerPool explained_paths_;
};

PyPack PackFromBytes(const py::handle& data) {
  HeldBuffer buffer(data, "pack");
  // Copied while the GIL is held and then moved into the pack, which so does not depend on the
  // caller's buffer. A bytearray may be changed or freed afterwards.
  std::string bytes(buffer.bytes());
  std::shared_ptr<const sorn::Pack> pack;
  sorn::Status s;
  {
    py::gil_scoped_release nogil;
    s = sorn::Pack::FromBytes(std::move(bytes), &pack);
  }
  // Raised only after the block above has ended, since raising a Python exception needs the GIL.
  if (!s.ok()) RaiseUsage(s.message());
  return PyPack{std::move(pack)};
}

PyPack BuiltInPack() {
  std::shared_ptr<const sorn::Pack> pack;
  {
    py::gil_scoped_release nogil;
    pack = sorn::Pack::BuiltIn();
  }
  // BuiltIn gives null when there is no such pack; turned into UsageError here, so a PyPack made
  // by this function is never empty.
  if (!pack) RaiseUsage("this build has no built-in pack");
  return PyPack{std::move(pack)};
}

// What one of sorn's outputs writes for the reports, as text.
std::string Written(const cli::OutputOptions& options,
                    const std::vector<const cli::Report*>& reports) {
  std::string text;
  // Nothing here touches Python, so csv_text can call this with the GIL released.
  const std::unique_ptr<cli::Output> output = cli::MakeOutput(options, cli::Sink(&text));
  for (const cli::Report* r : reports) output->Write(*r);
  return text;
}

// What sorn --csv (-n top) writes for the reports.
std::string CsvText(const std::vector<const cli::Report*>& reports, int32_t top, bool header) {
  cli::OutputOptions options;
  options.format = cli::OutputFormat::kCsv;
  options.top = top;
  std::string text = Written(options, reports);
  // Cuts up to and including the first newline: for "a,b\n1,2\n" find gives 3 and four characters
  // go, leaving "1,2\n". Without a newline, npos + 1 wraps to 0 and nothing is erased.
  if (!header) text.erase(0, text.find('\n') + 1);
  return text;
}

// What sorn --brief (or --mime --brief) says of a report, without the share
// and the newline: the best candidate described, its MIME type, or what
// stands for a report without one ("unknown", "application/octet-stream",
// "inode/x-empty"...) or for empty contents ("empty").
std::string BriefText(const PyResult& r, bool mime) {
  const cli::Report& report = r.report();
  // Identified contents are described directly, which leaves out the share that the brief output
  // adds. An identified report has at least one candidate, on which the index 0 relies. Empty
  // contents also count as identified but have no format worth describing, so they go on to the
  // writer, as do reports of other kinds and every MIME request.
  if (!mime && report.kind == cli::Report::Kind::kIdentified &&
      report.result.candidates[0].basis != sorn::Candidate::Basis::kEmpty) {
    return cli::Describe(report.result.candidates[0].format);
  }
  cli::OutputOptions options;
  options.brief = true;
  if (mime) options.field = cli::Field::kMime;
  // The writer ends its line with a newline, which the loop below takes off: "empty\n" becomes
  // "empty".
  std::string text = Written(options, {&report});
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

py::tuple FormatTuple(const sorn::Format& f) {
  // ToUtf8 comes before every text is handed to Python, as pybind11 decodes std::string as UTF-8.
  return py::make_tuple(f.definition, sorn::ToUtf8(f.type), sorn::ToUtf8(f.ext),
                        f.has_mime ? py::object(py::str(sorn::ToUtf8(f.mime))) : py::none(),
                        f.id.empty() ? py::object(py::none()) : py::str(sorn::ToUtf8(f.id)));
}

}  // namespace
}  // namespace sornlib

PYBIND11_MODULE(_native, m) {
  using namespace sornlib;  // NOLINT(google-build-using-namespace)
  m.doc() = "The native part of sornlib: packs, identifiers and results over the C++ face.";
  m.attr("__version__") = SORNLIB_VERSION;
  m.attr("HEAD_BYTES") = sorn::kHeadBytes;
  m.attr("WHOLE_FILE_LIMIT") = sorn::kWholeFileLimit;
  m.attr("SLICE_BYTES") = sorn::kSliceBytes;

  // Derived from ValueError, so callers that catch ValueError also catch this one.
  PyObject* usage_error = PyErr_NewExceptionWithDoc(
      "sornlib.UsageError",
      "A call that cannot be carried out as asked: bytes that are not a pack, an argument out "
      "of range.",
      PyExc_ValueError, nullptr);
  if (usage_error == nullptr) throw py::error_already_set();
  // PyErr_NewExceptionWithDoc gives a new reference, which passes to the module attribute here.
  // That attribute keeps the type alive for the plain pointer given to SetUsageError next.
  m.attr("UsageError") = py::reinterpret_steal<py::object>(usage_error);
  SetUsageError(usage_error);

  BindRecords(m);
  BindBatch(m);

  m.def(
      "unread_result",
      [](const py::handle& name, const std::string& status, const std::string& detail) {
        cli::Report r = NamedReport(name);
        using Kind = cli::Report::Kind;
        bool known = false;
        // Only kinds that stand for an input not read are tried, so a host cannot make up an
        // identified or unknown result: such a status matches nothing and ends in UsageError.
        for (Kind k : {Kind::kError, Kind::kFolder, Kind::kSpecial, Kind::kLink, Kind::kSkipped}) {
          if (status == cli::StatusName(k)) {
            r.kind = k;
            known = true;
          }
        }
        if (!known) RaiseUsage("not the status of an input not read: " + status);
        r.detail = detail;
        // No pack was consulted, so the result is made with none and without an explanation.
        return std::make_unique<PyResult>(std::move(r), nullptr, false);
      },
      py::arg("name"), py::arg("status"), py::arg("detail") = "",
      "The result for an input that was not read (error, folder, special, link, skipped), "
      "for hosts that look at inputs themselves (remote objects).");
  m.def(
      "csv_text",
      [](const py::iterable& results, int32_t top, bool header) {
        // Copied into a list first, as a generator can be gone through only once and its results
        // would be freed as the loop moves on, leaving the report pointers dangling.
        const py::list held(results);  // alive while their reports are read
        std::vector<const cli::Report*> reports;
        // An item that is not a result fails in the cast, before any text is written.
        for (const py::handle& r : held) reports.push_back(&r.cast<const PyResult&>().report());
        // Declared after held, so it is destroyed first: the GIL is back before the list lets go
        // of its references.
        py::gil_scoped_release nogil;
        return CsvText(reports, top, header);
      },
      py::arg("results"), py::arg("top") = 1, py::arg("header") = true,
      "The rows sorn --csv prints for these results (-n top; 0: every candidate), with its "
      "header line unless header=False.");
  m.def(
      "summary_key", [](const PyResult& r) { return cli::SummaryKey(r.report()); },
      py::arg("result"),
      "The row of sorn --summary's table that the result counts in: its best type and "
      "extension, or its kind in brackets.");
  m.def("brief_text", &BriefText, py::arg("result"), py::arg("mime") = false,
        "What sorn --brief (with mime, sorn --mime --brief) says of the result, without "
        "the share.");
  m.def(
      "record_line",
      [](const py::handle& record) {
        std::string line;
        cli::JsonWriter out(&line);
        // Reads Python objects all the way down, so unlike csv_text this keeps the GIL.
        WritePython(record, &out);
        return line;
      },
      py::arg("record"),
      "A record (the dict of to_dict()) as the line sorn --json prints, without its newline.");

  // No constructor is bound: Python gets a pack from builtin, from_bytes or an identifier's
  // native_pack.
  py::class_<PyPack>(m, "NativePack", "A loaded definitions pack (use sornlib.Pack).")
      .def_static("builtin", &BuiltInPack, "The pack built into this module.")
      .def_static("from_bytes", &PackFromBytes, py::arg("data"),
                  "A pack's bytes (copied); UsageError when they are not a pack.")
      .def_property_readonly(
          "size", [](const PyPack& p) { return p.pack->size(); }, "Definitions it holds.")
      .def_property_readonly(
          "declared_count", [](const PyPack& p) { return p.pack->declared_count(); },
          "The definition count its header declares.")
      .def_property_readonly(
          "byte_size", [](const PyPack& p) { return p.pack->byte_size(); }, "Its length in bytes.")
      .def(
          "sha256",
          [](const PyPack& p) {
            // The digest is made without the GIL as a plain string; pybind11 turns it into a str
            // after the lambda has returned and the GIL is held again.
            py::gil_scoped_release nogil;
            return p.pack->sha256();
          },
          "The SHA-256 of its bytes, 64 lower-case hex digits.")
      .def(
          "format", [](const PyPack& p, int32_t d) { return FormatTuple(p.pack->format(d)); },
          py::arg("definition"),
          "(definition, type, ext, mime, id) of definition 1 to size; mime and id may be None.")
      .def("same", [](const PyPack& a, const PyPack& b) { return a.pack == b.pack; });

  // Bound after NativePack, so that pybind11 can name that type in the signature of the
  // constructor.
  py::class_<PyIdentifier>(m, "NativeIdentifier", "Identifies with engines over one pack.")
      .def(py::init<const PyPack&>(), py::arg("pack"))
      .def_property_readonly("native_pack", &PyIdentifier::pack)
      .def("identify_path", &PyIdentifier::IdentifyPath, py::arg("path"), py::kw_only(),
           py::arg("explain") = false, R"(Identifies the file at `path` (str, bytes or os.PathLike).

Raises OSError (FileNotFoundError, PermissionError, IsADirectoryError...)
when it cannot be read, and for a device, socket or pipe, which is not read.)")
      .def("identify_members", &PyIdentifier::IdentifyMembers, py::arg("path"), py::kw_only(),
           py::arg("explain") = false, py::arg("depth") = 3, py::arg("members") = 10000,
           py::arg("bytes") = uint64_t{1} << 30,
           R"(The members of the archive at `path`, as sorn -Z identifies them: a list of
results, each member's (its path its name in the archive, its record's "inside" the
chain of what holds it), an archive's after its members', and the file's own
last. depth, members and bytes are sorn's --inside-depth, --inside-members and
--inside-bytes. Raises OSError as identify_path does.)")
      .def("identify_bytes", &PyIdentifier::IdentifyBytes, py::arg("data"), py::kw_only(),
           py::arg("name") = py::none(), py::arg("explain") = false,
           R"(Identifies the bytes of any object with the buffer protocol, without a copy.

`name` becomes the result's path and the record's "file" ("-" without one).)")
      .def("identify_stream", &PyIdentifier::IdentifyStream, py::arg("file"), py::kw_only(),
           py::arg("name") = py::none(), py::arg("explain") = false,
           R"(Identifies what a binary file object gives, read once to its end.

Memory stays bounded: only the first and last 5 MiB are kept, which is all
that identification reads, so the answer is that of a file of the same
bytes. An exception from the stream's read is raised again here.)")
      .def("identify_ranged", &PyIdentifier::IdentifyRanged, py::arg("size"), py::arg("read"),
           py::kw_only(), py::arg("name") = py::none(), py::arg("explain") = false,
           R"(Identifies `size` bytes read through `read(offset, n) -> bytes`.

For objects with ranged reads (fsspec files): at most three reads, the head,
then the text the string test scans (whole, or its first and last 5 MiB).)")
      .def("identify_paths", &PyIdentifier::IdentifyPaths, py::arg("paths"), py::kw_only(),
           py::arg("jobs") = py::none(), py::arg("explain") = false, py::arg("follow_links") = true,
           R"(Identifies every path of an iterable with `jobs` threads (default one per core).

Gives an iterator of results in input order, pulling names as it goes, so
memory stays bounded however many there are. A path that cannot be read
gives a result with status "error" (and folders "folder", devices, sockets
and pipes "special") instead of an exception. With follow_links=False a
symbolic link is reported as one ("link"), as a walk finds it.)")
      .def("identify_walk", &PyIdentifier::IdentifyWalk, py::arg("roots"), py::kw_only(),
           py::arg("follow_links") = false, py::arg("jobs") = py::none(),
           py::arg("explain") = false,
           R"(Identifies every file under `roots` (a path or an iterable of paths), as sorn -r.

Folders are walked depth first, entries in byte order of their names;
symbolic links are reported, not followed, unless follow_links. Results come
in walk order as an iterator, the walk listed as the work goes; a folder
that cannot be listed gives an error result and the walk goes on.)");
}
