// Faults that end a calculation run outside its expected paths: arithmetic faults of
// the model and input/output failures of the report. They carry a kind or an error
// number; what() is a plain diagnostic, the user's words are the front end's.
#pragma once

#include <stdexcept>

namespace feedzone {

class Fault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace feedzone
