// Results and candidates as plain Python values and back: what they pickle
// as, so that they travel between processes (multiprocessing, Dask). A
// rebuilt result owns copies of its texts and names its pack by identity
// (definitions and SHA-256), as its record does: the pack does not travel.
#ifndef SORN_PYTHON_RESULT_STATE_H_
#define SORN_PYTHON_RESULT_STATE_H_

#include <pybind11/pybind11.h>

#include <memory>

#include "records.h"

namespace sornlib {

py::tuple ResultState(const PyResult& r);
// ValueError for a state that is not one ResultState made.
std::unique_ptr<PyResult> ResultFromState(const py::tuple& state);

py::tuple CandidateState(const PyCandidate& c);
std::unique_ptr<PyCandidate> CandidateFromState(const py::tuple& state);

}  // namespace sornlib

#endif  // SORN_PYTHON_RESULT_STATE_H_
