#include "python/module/interruptible.h"

namespace feedzone::python {

void RunInterruptibly(unsigned threads, const std::function<void(const RunControl&)>& work)
{
    CancelToken token;
    RunControl control;
    control.threads = threads;
    control.cancel = &token;
    control.progress = [&token](const RunProgress&) {
        if (token.Cancelled()) {
            return;
        }
        const pybind11::gil_scoped_acquire acquired;
        // A handler's exception stays set in this thread's state until the run ends.
        if (PyErr_CheckSignals() != 0) {
            token.Cancel();
        }
    };
    {
        const pybind11::gil_scoped_release released;
        try {
            work(control);
        } catch (const RunCancelled&) {
            // The handler's exception is raised below.
        }
    }
    if (PyErr_Occurred() != nullptr) {
        throw pybind11::error_already_set();
    }
}

} // namespace feedzone::python
