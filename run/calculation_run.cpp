#include "run/calculation_run.h"

#include "model/channel_geometry.h"
#include "model/conveying.h"
#include "run/result_report.h"

#include <optional>
#include <string>

namespace feedzone {

namespace {

constexpr std::size_t kMaxUtf8ContinuationBytes = 3;

bool IsUtf8ContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

} // namespace

std::string CutReportFileName(std::string_view name)
{
    if (name.size() <= kMaxReportFileNameBytes) {
        return std::string(name);
    }
    // The first byte left out must not continue a character that the cut would split.
    // Text that is not UTF-8 (a longer run of continuation bytes) is cut at the limit.
    std::size_t cut = kMaxReportFileNameBytes;
    while (cut > kMaxReportFileNameBytes - kMaxUtf8ContinuationBytes &&
           IsUtf8ContinuationByte(name[cut])) {
        --cut;
    }
    if (IsUtf8ContinuationByte(name[cut])) {
        cut = kMaxReportFileNameBytes;
    }
    return std::string(name.substr(0, cut));
}

void CalculationRun(RunFrontEnd& frontEnd, char decimalSeparator)
{
    const std::string fileName = CutReportFileName(frontEnd.GetReportFileName());

    const std::optional<OperatingParameters> params =
        ReadOperatingParameters(frontEnd.GetParameterTexts(), decimalSeparator);
    if (!params) {
        frontEnd.ShowMessage(kInputNotProperMessage);
        return;
    }

    ReportWriter writer(fileName, decimalSeparator,
                        [&frontEnd](std::string_view text) { frontEnd.ShowMessage(text); });
    if (!writer.BeginReport(*params)) {
        return;
    }

    const ChannelGeometry geometry = ComputeChannelGeometry(*params);
    for (const ConveyingCase conveyingCase : kConveyingCases) {
        const double output =
            ComputeThroughput(ComputeCaseTerms(conveyingCase, *params, geometry), *params, geometry)
                .Q;
        if (conveyingCase == ConveyingCase::FullFrictionWithPressureRise && output < 0.0) {
            frontEnd.ShowMessage(kPressureRatioTooHighMessage);
            // The rejected run leaves no report; a file that cannot be removed is left.
            writer.DiscardReport();
            frontEnd.RefreshFileList();
            return;
        }
        if (!writer.AppendCaseLine(static_cast<int>(conveyingCase), output)) {
            return;
        }
    }

    if (!writer.AppendNoteBlock()) {
        return;
    }
    frontEnd.ShowCompletionDialog();
    frontEnd.RefreshFileList();
}

} // namespace feedzone
