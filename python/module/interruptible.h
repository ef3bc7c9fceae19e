// Long work that Ctrl-C stops: run with the GIL released under a RunControl
// whose progress callback, on the calling thread, takes the GIL and lets
// Python handle its signals. A handler that raises (KeyboardInterrupt) cancels
// the run; once the run's threads have ended, its exception is raised.
#pragma once

#include "analysis/run_control.h"

#include <pybind11/pybind11.h>

#include <functional>

namespace feedzone::python {

// Calls work with the GIL released and a RunControl of threads (0: every
// core); raises pybind11::error_already_set with the exception of a signal
// handler that ran meanwhile, after work has returned or was cancelled.
void RunInterruptibly(unsigned threads, const std::function<void(const RunControl&)>& work);

} // namespace feedzone::python
