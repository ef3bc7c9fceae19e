// Many parameter sets at once through the batch evaluation, as typed arrays: for
// the tests that hold the module against the native program, and for the
// benchmark of one evaluation in WebAssembly.
#include "web/module/set_results.h"

#include "analysis/batch_evaluation.h"

#include <cstdint>
#include <vector>

namespace feedzone::web {

namespace {

// Builds a JS typed array of the named type from a memory view over the vector's storage;
// constructing a typed array from another copies the elements, so the answer stays valid after the
// vector is freed.
template <typename Value>
emscripten::val TypedArray(const char* type, const std::vector<Value>& values)
{
    return emscripten::val::global(type).new_(emscripten::typed_memory_view(values.size(), values.data()));
}

} // namespace

emscripten::val EvaluateSets(const emscripten::val& sets, bool withValidity)
{
    const std::vector<double> values = emscripten::convertJSArrayToNumberVector<double>(sets);
    // Integer division, so values beyond the last whole set are dropped: with ten parameters, 25
    // values give 2 sets and the last five are ignored.
    const std::size_t count = values.size() / kParameterCount;
    BatchInput input;
    input.count = count;
    for (std::size_t p = 0; p < kParameterCount; ++p) {
        // Each parameter column is a strided view into the flat input, starting at offset p with
        // stride kParameterCount, so set s's parameter p is values[s * kParameterCount + p]: with
        // ten parameters, set 2's parameter 3 is values[23].
        input.parameters[p] = {values.data() + p, static_cast<std::ptrdiff_t>(kParameterCount)};
    }
    // Per-case columns hold kBatchCases entries per set; the ending columns hold one per set.
    std::vector<double> Q(count * kBatchCases);
    std::vector<double> phi(count * kBatchCases);
    std::vector<std::uint8_t> caseStatus(count * kBatchCases);
    std::vector<std::uint8_t> endingKind(count);
    std::vector<std::uint8_t> endingFault(count);
    std::vector<std::uint8_t> endingStage(count);
    std::vector<std::uint8_t> validity(withValidity ? count : 0);
    BatchOutput output;
    output.Q = Q.data();
    output.phi = phi.data();
    output.caseStatus = caseStatus.data();
    output.endingKind = endingKind.data();
    output.endingFault = endingFault.data();
    output.endingStage = endingStage.data();
    // When validity is not asked for, its vector stays empty and its pointer null, so the answer's
    // validity array has length zero.
    output.validity = withValidity ? validity.data() : nullptr;
    EvaluateBatch(input, output, WithThreads(1));
    emscripten::val result = emscripten::val::object();
    result.set("Q", TypedArray("Float64Array", Q));
    result.set("phi", TypedArray("Float64Array", phi));
    result.set("caseStatus", TypedArray("Uint8Array", caseStatus));
    result.set("endingKind", TypedArray("Uint8Array", endingKind));
    result.set("endingFault", TypedArray("Uint8Array", endingFault));
    result.set("endingStage", TypedArray("Uint8Array", endingStage));
    result.set("validity", TypedArray("Uint8Array", validity));
    return result;
}

} // namespace feedzone::web
