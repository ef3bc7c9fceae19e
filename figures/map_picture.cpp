/*
 * Turns an operating-map grid into what a front end draws: the class and colour of each point, the
 * value range of the ok points, axis scales with ticks, the limit line and contour lines.
 * MakeMapPicture must run first, because AddContours reads the classes and the scale it leaves in
 * the picture. Points are stored row-major, with the first axis along the rows. Titles and labels
 * are built from case names, parameter option names and fixed texts.
 */
#include "figures/map_picture.h"

#include "figures/map_colors.h"
#include "messages/case_names.h"
#include "model/double_chars.h"
#include "model/parameter_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace feedzone {

namespace {

constexpr int kLabelDigits = 6;
constexpr double kMostLogTicks = 10.0;

// Formats the value to the given number of significant digits in a 32-character buffer;
// written.ptr marks where the text ends.
std::string NumberText(double value, int digits)
{
    std::array<char, 32> text{};
    const auto written = DoubleToChars(text.data(), text.data() + text.size(), value, std::chars_format::general, digits);
    return std::string(text.data(), written.ptr);
}

} // namespace

std::string_view MapQuantityTitle(MapQuantity quantity)
{
    switch (quantity) {
    case MapQuantity::MassOutput:
        return "mass output (kg/h)";
    case MapQuantity::Angle:
        return "conveying angle φ (°)";
    case MapQuantity::Output:
        break;
    }
    return "output Q (cm³/s)";
}

std::string MapTitle(const MapRequest& request, std::size_t caseIndex, MapQuantity quantity)
{
    return std::string(kCaseNames[caseIndex]) + ": " + std::string(MapQuantityTitle(quantity)) + " over " +
           std::string(kParameters[request.axes[0].parameter].optionName) + " and " +
           std::string(kParameters[request.axes[1].parameter].optionName);
}

std::string_view MapClassLabel(SetClass pointClass)
{
    switch (pointClass) {
    case SetClass::Faulted:
        return "run faults";
    case SetClass::Rejected:
        return "case 1 negative: rejected";
    case SetClass::OutsideRange:
        return "outside the physical range";
    case SetClass::Completed:
        break;
    }
    return "inside the physical range";
}

std::string_view MapLimitName(const MapRequest& request, const MapLimitLine& line)
{
    const std::size_t parameter = request.axes[line.limitAxis].parameter;
    // The limit is named after the parameter on the limit line's axis: the pressure ratio gives
    // "pr_max", and any other parameter gives "ld_min".
    return kParameters[parameter].field == &OperatingParameters::PressureRatio ? "pr_max" : "ld_min";
}

std::string MapLabelText(double value)
{
    return NumberText(value, kLabelDigits);
}

MapAxisScale::MapAxisScale(const MapAxis& axis)
    : m_low(std::min(axis.from, axis.to)), m_high(std::max(axis.from, axis.to)),
      m_logarithmic(axis.spacing == SweepSpacing::Logarithmic && !IsNarrowRange(m_low, m_high))
{
    // An even axis takes the rounded bounds, tick interval and label digits from
    // EvenAxisScaleOver; a logarithmic axis keeps the data's own bounds. A logarithmic request
    // over a narrow range has already fallen back to even spacing above.
    if (!m_logarithmic) {
        const EvenAxisScale scale = EvenAxisScaleOver(m_low, m_high);
        m_low = scale.low;
        m_high = scale.high;
        m_tickInterval = scale.tickInterval;
        m_labelDigits = scale.labelDigits;
    }
}

double MapAxisScale::Fraction(double value) const
{
    if (m_logarithmic) {
        // Example: on an axis from 1 to 100, the value 10 gives log10(10) / log10(100) = 0.5. A
        // value of zero or less has no place on the axis and gives NaN.
        return value > 0.0 ? std::log10(value / m_low) / std::log10(m_high / m_low)
                           : std::numeric_limits<double>::quiet_NaN();
    }
    return (value - m_low) / (m_high - m_low);
}

std::vector<MapAxisScale::Tick> MapAxisScale::Ticks() const
{
    std::vector<Tick> ticks;
    if (m_logarithmic) {
        // Ticks fall every step decades, where step is at least 1 and keeps the count near ten or
        // fewer: a range from 1e-3 to 1e12 spans 15 decades, so step is 2.
        const double step = std::max(1.0, std::ceil(std::log10(m_high / m_low) / kMostLogTicks));
        for (double exponent = std::ceil(std::log10(m_low) / step) * step; exponent <= std::log10(m_high);
             exponent += step) {
            const double value = std::pow(10.0, exponent);
            ticks.push_back({Fraction(value), NumberText(value, kLabelDigits)});
        }
        return ticks;
    }
    // Places ticks at each whole multiple of the interval that lies within low and high,
    // inclusive.
    for (double k = std::ceil(m_low / m_tickInterval); k * m_tickInterval <= m_high; k += 1.0) {
        // 0 rather than -0 where a tick lands on zero.
        const double value = k * m_tickInterval == 0.0 ? 0.0 : k * m_tickInterval;
        ticks.push_back({Fraction(value), NumberText(value, m_labelDigits)});
    }
    return ticks;
}

MapPicture MakeMapPicture(const MapRequest& request, const MapGrid& grid)
{
    MapPicture picture;
    picture.axes = {grid.AxisValues(0), grid.AxisValues(1)};
    const std::size_t rows = picture.axes[0].size();
    const std::size_t columns = picture.axes[1].size();
    picture.classes.reserve(rows * columns);
    for (std::size_t i = 0; i < rows; ++i) {
        for (std::size_t j = 0; j < columns; ++j) {
            const double value = grid.Value(i, j);
            // An ok point whose quantity left the double range is shown as a fault.
            const SetClass pointClass =
                grid.ClassOf(i, j) == SetClass::Completed && !std::isfinite(value) ? SetClass::Faulted : grid.ClassOf(i, j);
            picture.classes.push_back(pointClass);
            if (pointClass != SetClass::Completed) {
                continue;
            }
            // The first ok point seeds the range. If no point is ok, scale stays empty and
            // AddContours draws nothing.
            if (!picture.scale) {
                picture.scale = OutputRange{value, value};
            }
            picture.scale->low = std::min(picture.scale->low, value);
            picture.scale->high = std::max(picture.scale->high, value);
        }
    }
    // Without any ok point, a default range is passed, but then no point is coloured from it.
    const OutputRange scale = picture.scale.value_or(OutputRange{});
    picture.colors.reserve(picture.classes.size());
    for (std::size_t k = 0; k < picture.classes.size(); ++k) {
        // classes is row-major, so k / columns and k % columns recover the row and column.
        picture.colors.push_back(MapPointColor(picture.classes[k], grid.Value(k / columns, k % columns), scale.low, scale.high));
    }
    picture.limit = LimitLine(request, picture.axes);
    return picture;
}

void AddContours(MapPicture& picture, const MapGrid& grid)
{
    if (!picture.scale) {
        return;
    }
    const std::size_t rows = picture.axes[0].size();
    const std::size_t columns = picture.axes[1].size();
    // The quantity where a point is ok, NaN elsewhere: no contour enters a grey cell.
    std::vector<double> shown(rows * columns, std::numeric_limits<double>::quiet_NaN());
    for (std::size_t k = 0; k < shown.size(); ++k) {
        if (picture.classes[k] == SetClass::Completed) {
            shown[k] = grid.Value(k / columns, k % columns);
        }
    }
    for (const double level : ContourLevels(picture.scale->low, picture.scale->high)) {
        // Each level's lines are in grid index coordinates: row along the first axis, column along
        // the second.
        picture.contours.push_back({level, ContourLines(shown, rows, columns, level)});
    }
}

} // namespace feedzone
