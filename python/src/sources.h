// Sources over Python objects: a binary stream read to its end (kept as the
// stream source keeps it, head and tail), and an object of known size read
// by ranges (an fsspec file: the head, then the ScanText in at most two
// reads). Both are read by the engine without the GIL; each read from
// Python takes it for the call and gives it back.
#ifndef SORN_PYTHON_SOURCES_H_
#define SORN_PYTHON_SOURCES_H_

#include <pybind11/pybind11.h>

#include <cstdint>
#include <memory>

#include "sorn/source.h"

namespace sornlib {

namespace py = pybind11;

// What a read from Python raised, kept until the GIL is held again.
class PendingError {
 public:
  // Keeps the Python error being raised (called with the GIL).
  void Keep();
  // Raises it again, if any (called with the GIL).
  void RaiseIfAny();
  bool any() const { return error_ != nullptr; }

 private:
  std::unique_ptr<py::error_already_set> error_;
};

// The reader of a StreamSource over a Python binary file object: readinto()
// when it has one, else read(). The object is borrowed; the caller keeps it
// alive while the source is read.
class StreamReader {
 public:
  explicit StreamReader(PyObject* file, PendingError* error) : file_(file), error_(error) {}
  sorn::Status operator()(char* out, size_t n, size_t* got);  // without the GIL

 private:
  PyObject* file_;
  PendingError* error_;
  py::object buffer_;  // what readinto() fills, a bytearray
};

// `size` bytes read through read(offset, n) -> bytes, which may give fewer
// bytes than asked at the end.
class RangedSource final : public sorn::Source {
 public:
  RangedSource(uint64_t size, PyObject* read, PendingError* error)
      : size_(size), read_(read), error_(error) {}

  sorn::Status Size(uint64_t* size) override;
  sorn::Status ReadAt(uint64_t offset, char* out, size_t n, size_t* got) override;

 private:
  uint64_t size_;
  PyObject* read_;  // borrowed, as above
  PendingError* error_;
};

// Copies the bytes of a bytes-like `data` to `out`; the count. Raises
// ValueError when it holds more than the `n` asked for (they would be
// lost), TypeError for anything but bytes-like (str above all).
size_t CopyBytes(const py::handle& data, char* out, size_t n, const char* what);

}  // namespace sornlib

#endif  // SORN_PYTHON_SOURCES_H_
