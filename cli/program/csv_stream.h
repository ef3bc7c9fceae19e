// A table written while it is computed: the text gathers in memory and goes to
// the output in pieces, so that a long table without a plot needs little
// memory; after a failed write the rest is dropped and Finish() reports it.
#pragma once

#include "cli/program/progress_line.h"
#include "cli/program/text_files.h"

#include <cstddef>
#include <optional>
#include <string>

namespace feedzone::cli {

// The size of the pieces.
inline constexpr std::size_t kCsvChunkBytes = 1 << 20;

class CsvStream {
public:
    // A progress line, if given, is erased before each piece that goes to
    // standard output, so that a table on the terminal does not run into it.
    explicit CsvStream(TextOutput& output, ProgressLine* progress = nullptr);

    // Where the table's writer appends its rows.
    std::string& Text() { return m_text; }

    // Writes what has gathered once it is a piece's worth.
    void Flush();

    // Whether a write has failed, so that the rest need not be computed.
    bool Failed() const { return m_failure.has_value(); }

    // Writes the rest and finishes the output, or gives the first failure.
    std::optional<FileFailure> Finish();

private:
    void Write();

    TextOutput& m_output;
    ProgressLine* m_progress;
    std::string m_text;
    std::optional<FileFailure> m_failure;
};

} // namespace feedzone::cli
