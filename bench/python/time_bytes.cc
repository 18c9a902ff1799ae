// _sornlib_bench: the baseline of sornlib's per-call benchmark, kept out of
// the product module. time_bytes(data, n) runs the C++ face alone, n times
// over the same bytes with the built-in pack, without the GIL: seconds in
// all.
#include <pybind11/pybind11.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "sorn/identifier.h"

namespace py = pybind11;

namespace {

double TimeBytes(const py::buffer& data, int64_t n) {
  static const sorn::Identifier* identifier = [] {
    std::shared_ptr<const sorn::Pack> pack = sorn::Pack::BuiltIn();
    if (!pack) throw std::runtime_error("this build has no built-in pack");
    return new sorn::Identifier(std::move(pack));
  }();
  const py::buffer_info info = data.request();
  const std::string_view bytes(static_cast<const char*>(info.ptr),
                               static_cast<size_t>(info.size * info.itemsize));
  py::gil_scoped_release nogil;
  const auto start = std::chrono::steady_clock::now();
  int64_t seen = 0;
  for (int64_t i = 0; i < n; ++i) seen += identifier->IdentifyBytes(bytes).total_points;
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return seen < 0 ? -1 : took.count();
}

}  // namespace

PYBIND11_MODULE(_sornlib_bench, m) {
  m.doc() = "The C++ face alone, for sornlib's benchmarks.";
  m.def("time_bytes", &TimeBytes, py::arg("data"), py::arg("n"));
}
