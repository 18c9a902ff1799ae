/*
 * Lets the engine, which runs without the GIL, read bytes out of Python objects. A read takes the
 * GIL, calls the object and copies what it gave into the engine's buffer. A Python exception does
 * not pass through the engine: it is stored in the PendingError and the engine gets a read-error
 * status. While one is stored, further reads fail without calling Python, until RaiseIfAny raises
 * it again.
 */
#include "sources.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace sornlib {
namespace {

sorn::Status Failed(PendingError* error) {
  // Keep() takes the error out of Python's error indicator, so a caller must set the indicator
  // first, as the catch blocks below do.
  error->Keep();
  return sorn::Status(sorn::Status::Code::kReadError, "the Python read failed");
}

}  // namespace

void PendingError::Keep() {
  if (!error_) error_ = std::make_unique<py::error_already_set>();
}

void PendingError::RaiseIfAny() {
  if (!error_) return;
  // Emptied before the throw, so a second call raises nothing.
  std::unique_ptr<py::error_already_set> e = std::move(error_);
  throw py::error_already_set(*e);
}

size_t CopyBytes(const py::handle& data, char* out, size_t n, const char* what) {
  if (PyUnicode_Check(data.ptr())) {
    throw py::type_error(std::string(what) + " gave str, not bytes: open it in binary mode");
  }
  Py_buffer view;
  if (PyObject_GetBuffer(data.ptr(), &view, PyBUF_SIMPLE) != 0) {
    // The failed buffer request left its own error set, which must go before the TypeError takes
    // its place.
    PyErr_Clear();
    throw py::type_error(std::string(what) + " gave " + Py_TYPE(data.ptr())->tp_name +
                         ", not a bytes-like object");
  }
  const auto got = static_cast<size_t>(view.len);
  if (got > n) {
    PyBuffer_Release(&view);
    throw py::value_error(std::string(what) + " gave " + std::to_string(got) +
                          " bytes, more than the " + std::to_string(n) + " asked for");
  }
  std::memcpy(out, view.buf, got);
  PyBuffer_Release(&view);
  return got;
}

sorn::Status StreamReader::operator()(char* out, size_t n, size_t* got) {
  *got = 0;
  py::gil_scoped_acquire gil;
  if (error_->any()) return sorn::Status(sorn::Status::Code::kReadError, "the Python read failed");
  try {
    py::handle file(file_);
    if (py::hasattr(file, "readinto")) {
      // readinto() gets a buffer that Python owns, never a view of the
      // source's memory: a stream may keep the view past the call (and
      // write through it later), which must reach only that buffer. The
      // buffer is used again when nothing else holds it.
      if (!buffer_ || Py_REFCNT(buffer_.ptr()) != 1 ||
          PyByteArray_GET_SIZE(buffer_.ptr()) != static_cast<Py_ssize_t>(n)) {
        PyObject* b = PyByteArray_FromStringAndSize(nullptr, static_cast<Py_ssize_t>(n));
        if (b == nullptr) throw py::error_already_set();
        // Stealing adds no reference, so the count stays 1 and the buffer can pass the reuse test
        // at the next read.
        buffer_ = py::reinterpret_steal<py::object>(b);
      }
      PyObject* view = PyMemoryView_FromObject(buffer_.ptr());
      if (view == nullptr) throw py::error_already_set();
      py::object r = file.attr("readinto")(py::reinterpret_steal<py::object>(view));
      if (r.is_none()) throw py::value_error("the stream gave no bytes (a non-blocking stream?)");
      const auto count = r.cast<Py_ssize_t>();
      // The stream may have resized the buffer it was given.
      const Py_ssize_t size = PyByteArray_GET_SIZE(buffer_.ptr());
      // If n is 4096 and the stream shrank the buffer to 100 bytes, a count of 4096 is refused:
      // the copy would run past the buffer's end.
      if (count < 0 || static_cast<size_t>(count) > n || count > size) {
        throw py::value_error("readinto() gave a count out of range");
      }
      std::memcpy(out, PyByteArray_AS_STRING(buffer_.ptr()), static_cast<size_t>(count));
      *got = static_cast<size_t>(count);
    } else {
      py::object r = file.attr("read")(n);
      if (r.is_none()) throw py::value_error("the stream gave no bytes (a non-blocking stream?)");
      *got = CopyBytes(r, out, n, "read()");
    }
  } catch (py::error_already_set& e) {
    e.restore();
    return Failed(error_);
  } catch (const py::builtin_exception& e) {
    e.set_error();
    return Failed(error_);
  }
  return sorn::Status();
}

sorn::Status RangedSource::Size(uint64_t* size) {
  *size = size_;
  return sorn::Status();
}

sorn::Status RangedSource::ReadAt(uint64_t offset, char* out, size_t n, size_t* got) {
  *got = 0;
  py::gil_scoped_acquire gil;
  if (error_->any()) return sorn::Status(sorn::Status::Code::kReadError, "the Python read failed");
  try {
    // The inner min keeps the subtraction from wrapping. With size_ 100 and n 16, offset 90 gives
    // a want of 10, and offset 120 gives 100 - 100 = 0, so Python is not called.
    const size_t want = static_cast<size_t>(std::min<uint64_t>(n, size_ - std::min(offset, size_)));
    if (want > 0) {
      py::object r = py::handle(read_)(offset, want);
      *got = CopyBytes(r, out, want, "read(offset, n)");
    }
  } catch (py::error_already_set& e) {
    e.restore();
    return Failed(error_);
  } catch (const py::builtin_exception& e) {
    e.set_error();
    return Failed(error_);
  }
  // What the read did not fill is zeroed: 10 bytes got of 16 leave 6 zeros, and got still says 10.
  std::memset(out + *got, 0, n - *got);
  return sorn::Status();
}

}  // namespace sornlib
