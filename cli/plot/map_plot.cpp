/*
 * Draws a map picture with QPainter into a PNG or SVG file 1200 by 800 pixels in size. MapPainting
 * first computes the pixel place of each kept grid value on both axes. Render then draws the
 * layers in a fixed order: cells, contours, limit line, frame and ticks, colour bar, legend,
 * title. Contour points given as fractional grid indices are placed by interpolating between those
 * places, while axis ticks go through the axis scale directly. WriteMapPlot sets up a headless Qt
 * application, draws into memory, and writes the bytes only after drawing succeeded.
 */
#include "cli/plot/map_plot.h"

#include "figures/map_colors.h"
#include "cli/plot/offscreen_application.h"
#include "messages/quoted_text.h"
#include "model/parameter_table.h"

#include <QBuffer>
#include <QByteArray>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace feedzone::cli {

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 800;
// The plot spans x 100 to 930 and y 60 to 710. The colour bar starts kBarGap to its right.
constexpr QRectF kPlotArea(100.0, 60.0, 830.0, 650.0);
constexpr double kBarGap = 30.0;
constexpr double kBarWidth = 22.0;
constexpr double kBarShare = 0.55; // of the plot's height; the legend takes the rest
constexpr double kTickLength = 5.0;
constexpr double kLabelGap = 4.0;
// Contour lines shorter than this in total length get no label.
constexpr double kShortestLabelledLine = 120.0; // pixels
// Label positions are tried in this order: the middle first, then alternately nearer each end.
constexpr std::array<double, 5> kLabelPlaces{0.5, 0.3, 0.7, 0.15, 0.85}; // shares of a line's length
constexpr double kSwatch = 14.0;
constexpr double kLegendLine = 22.0;
// Dark grey, slightly transparent, so cell colours show through the contours.
const QColor kContourColor(0x20, 0x20, 0x20, 200);
const QColor kLimitColor(0xd6, 0x27, 0x28);

QColor ToQColor(const PlotColor& color)
{
    return QColor(color.red, color.green, color.blue, color.alpha);
}

// The byte count is passed along, so the text need not end with a null character.
QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The part of the segment from a to b inside the rectangle, if any (Liang and Barsky).
std::optional<std::pair<QPointF, QPointF>> ClipSegment(QPointF a, QPointF b, const QRectF& area)
{
    // The part of the segment's parameter range, from 0 to 1, that lies inside; each side narrows
    // it.
    double enter = 0.0;
    double leave = 1.0;
    const QPointF d = b - a;
    // Each pair is (p, q) for one side's condition p·t ≤ q, in the order left, right, top, bottom.
    const std::array<std::pair<double, double>, 4> sides{{
        {-d.x(), a.x() - area.left()},
        {d.x(), area.right() - a.x()},
        {-d.y(), a.y() - area.top()},
        {d.y(), area.bottom() - a.y()},
    }};
    for (const auto& [p, q] : sides) {
        // A segment parallel to this side lies wholly outside when q < 0; otherwise this side sets
        // no bound.
        if (p == 0.0) {
            if (q < 0.0) {
                return std::nullopt;
            }
            continue;
        }
        const double t = q / p;
        // With p < 0 the segment enters through this side, which raises enter. With p > 0 it
        // leaves through it, which lowers leave.
        if (p < 0.0) {
            enter = std::max(enter, t);
        } else {
            leave = std::min(leave, t);
        }
    }
    // Example: an area from 0 to 10 on both axes, a = (-5, 5), b = (5, 5). The left side gives
    // enter 0.5, so the kept part runs from (0, 5) to (5, 5). If enter ends up past leave, nothing
    // is inside.
    if (enter > leave) {
        return std::nullopt;
    }
    return std::pair(a + d * enter, a + d * leave);
}

class MapPainting {
public:
    // Pixel places of all kept axis values are computed once; PlaceOfIndex, DrawCells and
    // DrawLimit read them.
    MapPainting(const MapRequest& request, const MapPlotTitle& title, const MapPicture& picture)
        : m_request(request), m_title(title), m_picture(picture), m_scales{MapAxisScale(request.axes[0]), MapAxisScale(request.axes[1])}
    {
        for (std::size_t axis = 0; axis < kMapAxes; ++axis) {
            for (const double value : picture.axes[axis]) {
                m_places[axis].push_back(Place(axis, value));
            }
        }
    }

    // Cells go first as the background, contours and the limit line over them, then the frame over
    // the cell edges, then the side panels and the title.
    void Render(QPainter& painter) const
    {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(QRectF(0.0, 0.0, kWidth, kHeight), Qt::white);
        DrawCells(painter);
        DrawContours(painter);
        DrawLimit(painter);
        DrawAxes(painter);
        DrawColorBar(painter);
        DrawLegend(painter);
        DrawTitle(painter);
    }

private:
    // The pixel coordinate of a value on an axis: x for the first, y for the second.
    double Place(std::size_t axis, double value) const
    {
        // The axis scale gives the value's fraction along the axis, and PlaceOfFraction turns that
        // into pixels.
        return PlaceOfFraction(axis, m_scales[axis].Fraction(value));
    }

    // Fraction 0 is the left edge on the first axis and the bottom edge on the second, since pixel
    // y grows downward. Example: fraction 0.5 on the second axis gives 710 − 325 = 385.
    static double PlaceOfFraction(std::size_t axis, double fraction)
    {
        return axis == 0 ? kPlotArea.left() + fraction * kPlotArea.width()
                         : kPlotArea.bottom() - fraction * kPlotArea.height();
    }

    // A fractional grid index as a pixel coordinate, between its two kept neighbours.
    double PlaceOfIndex(std::size_t axis, double index) const
    {
        const std::vector<double>& places = m_places[axis];
        // The lower neighbour is capped at the second-to-last place, so the last index
        // interpolates within the final interval. Example: index 2.25 with places 100, 200, 300,
        // 400 gives 325. At least two places are required.
        const auto below = std::min(static_cast<std::size_t>(index), places.size() - 2);
        const double fraction = index - static_cast<double>(below);
        return places[below] + (places[below + 1] - places[below]) * fraction;
    }

    QPointF PointOf(const GridPoint& point) const
    {
        // Rows lie along x and columns along y.
        return {PlaceOfIndex(0, point.row), PlaceOfIndex(1, point.column)};
    }

    // The kept index nearest each pixel along an axis.
    std::vector<std::size_t> NearestIndices(std::size_t axis, int pixels, double start) const
    {
        const std::vector<double>& places = m_places[axis];
        std::vector<std::size_t> nearest(static_cast<std::size_t>(pixels));
        for (int pixel = 0; pixel < pixels; ++pixel) {
            // Pixel centres start half a pixel in from start and move right on the first axis and
            // up on the second.
            const double at = start + (axis == 0 ? 1.0 : -1.0) * (pixel + 0.5);
            std::size_t best = 0;
            // A full scan over all places finds the nearest one; on a tie the lower index wins.
            for (std::size_t k = 1; k < places.size(); ++k) {
                if (std::abs(places[k] - at) < std::abs(places[best] - at)) {
                    best = k;
                }
            }
            nearest[static_cast<std::size_t>(pixel)] = best;
        }
        return nearest;
    }

    // Each pixel of the plot takes the colour of the nearest kept point, so that
    // the picture needs no clipping, which an SVG file does not keep.
    void DrawCells(QPainter& painter) const
    {
        const auto width = static_cast<int>(kPlotArea.width());
        const auto height = static_cast<int>(kPlotArea.height());
        // rows[x] is the grid row nearest pixel column x. columns[y] is the grid column nearest
        // pixel row y, counted up from the plot's bottom.
        const std::vector<std::size_t> rows = NearestIndices(0, width, kPlotArea.left());
        const std::vector<std::size_t> columns = NearestIndices(1, height, kPlotArea.bottom());
        const std::size_t columnCount = m_picture.axes[1].size();
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            // Image rows run from the top down, so row y counted from the bottom is scanline
            // height − 1 − y.
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(height - 1 - y));
            for (int x = 0; x < width; ++x) {
                const PlotColor& color =
                    m_picture.colors[rows[static_cast<std::size_t>(x)] * columnCount + columns[static_cast<std::size_t>(y)]];
                line[x] = qRgb(color.red, color.green, color.blue);
            }
        }
        painter.drawImage(kPlotArea.topLeft(), image);
    }

    void DrawContours(QPainter& painter) const
    {
        const QFontMetricsF metrics(painter.font());
        std::vector<QRectF> placed;
        // Label boxes placed so far are kept across all levels, so labels of different levels do
        // not overlap either.
        for (const ContourSet& set : m_picture.contours) {
            const QString label = ToQString(MapLabelText(set.level));
            for (const ContourLine& line : set.lines) {
                QPolygonF polygon;
                for (const GridPoint& point : line) {
                    polygon << PointOf(point);
                }
                painter.setPen(QPen(kContourColor, 1.0));
                painter.drawPolyline(polygon);
                LabelLine(painter, metrics, polygon, label, placed);
            }
        }
    }

    // The value on a line long enough to carry it, on a white patch: at its
    // middle, or nearer an end where the middle would cover another label.
    static void LabelLine(QPainter& painter, const QFontMetricsF& metrics, const QPolygonF& line, const QString& label,
                          std::vector<QRectF>& placed)
    {
        // The total length of the polyline in pixels decides whether the line gets a label at all.
        double length = 0.0;
        for (qsizetype k = 1; k < line.size(); ++k) {
            length += QLineF(line[k - 1], line[k]).length();
        }
        if (length < kShortestLabelledLine) {
            return;
        }
        // For each share, walks the pieces to the point at that fraction of the length. If the
        // label there would overlap an earlier one, the next share is tried. A line with no free
        // share stays unlabelled.
        for (const double share : kLabelPlaces) {
            double walked = 0.0;
            for (qsizetype k = 1; k < line.size(); ++k) {
                const QLineF piece(line[k - 1], line[k]);
                if (walked + piece.length() < length * share) {
                    walked += piece.length();
                    continue;
                }
                // Gives the position as a fraction of this piece; the 1e-9 floor keeps a
                // zero-length piece from dividing by zero.
                const QPointF at = piece.pointAt((length * share - walked) / std::max(piece.length(), 1e-9));
                // The text's box with 2 pixels of padding left and right and 1 above and below,
                // centred on the point.
                QRectF box = metrics.boundingRect(label).adjusted(-2.0, -1.0, 2.0, 1.0);
                box.moveCenter(at);
                const bool free = std::none_of(placed.begin(), placed.end(),
                                               [&box](const QRectF& other) { return other.intersects(box); });
                if (free) {
                    DrawLabel(painter, box, label, Qt::black);
                    placed.push_back(box);
                    return;
                }
                // This share's point was found but is taken, so the walk stops and the next share
                // is tried.
                break;
            }
        }
    }

    static void DrawLabel(QPainter& painter, const QRectF& box, const QString& label, const QColor& color)
    {
        // Nearly opaque white behind the text keeps it readable over cells and lines.
        painter.fillRect(box, QColor(255, 255, 255, 220));
        painter.setPen(color);
        painter.drawText(box, Qt::AlignCenter, label);
    }

    void DrawLimit(QPainter& painter) const
    {
        if (!m_picture.limit) {
            return;
        }
        const MapLimitLine& limit = *m_picture.limit;
        // The axis across the limit. For grid index k, the limit's value is placed along
        // limitAxis, at the k-th kept place of this other axis.
        const std::size_t other = kMapAxes - 1 - limit.limitAxis;
        painter.setPen(QPen(kLimitColor, 2.0, Qt::DashLine));
        std::optional<QPointF> previous;
        std::optional<QPointF> first;
        for (std::size_t k = 0; k < limit.limits.size(); ++k) {
            std::optional<QPointF> point;
            // A missing limit, or one whose place is not finite, breaks the line. previous becomes
            // empty, so no segment bridges the gap.
            if (limit.limits[k] && std::isfinite(Place(limit.limitAxis, *limit.limits[k]))) {
                const double along = Place(limit.limitAxis, *limit.limits[k]);
                const double across = m_places[other][k];
                point = limit.limitAxis == 0 ? QPointF(along, across) : QPointF(across, along);
            }
            if (previous && point) {
                // Each segment is clipped to the plot, so the line never runs over the axes or the
                // panels.
                if (const auto piece = ClipSegment(*previous, *point, kPlotArea)) {
                    painter.drawLine(piece->first, piece->second);
                    // Keeps the start of the first visible segment as the anchor for the label.
                    first = first ? first : piece->first;
                }
            }
            previous = point;
        }
        if (first) {
            const QFontMetricsF metrics(painter.font());
            QRectF box = metrics.boundingRect(LimitName()).adjusted(-2.0, -1.0, 2.0, 1.0);
            // Puts the label above and to the right of that start, then pushes it back inside the
            // plot's right, top and bottom edges.
            box.moveBottomLeft(*first + QPointF(kLabelGap, -kLabelGap));
            box.moveLeft(std::min(box.left(), kPlotArea.right() - box.width()));
            box.moveTop(std::clamp(box.top(), kPlotArea.top(), kPlotArea.bottom() - box.height()));
            DrawLabel(painter, box, LimitName(), kLimitColor);
        }
    }

    // Called only when a limit exists, since it dereferences it.
    QString LimitName() const { return ToQString(MapLimitName(m_request, *m_picture.limit)); }

    void DrawAxes(QPainter& painter) const
    {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(kPlotArea);
        const QFontMetricsF metrics(painter.font());
        for (const MapAxisScale::Tick& tick : m_scales[0].Ticks()) {
            const double x = PlaceOfFraction(0, tick.fraction);
            const QString label = ToQString(tick.label);
            // Tick marks hang below the frame, with labels centred under them one ascent lower.
            painter.drawLine(QPointF(x, kPlotArea.bottom()), QPointF(x, kPlotArea.bottom() + kTickLength));
            const double width = metrics.horizontalAdvance(label);
            painter.drawText(QPointF(x - width / 2.0, kPlotArea.bottom() + kTickLength + metrics.ascent() + kLabelGap), label);
        }
        for (const MapAxisScale::Tick& tick : m_scales[1].Ticks()) {
            const double y = PlaceOfFraction(1, tick.fraction);
            const QString label = ToQString(tick.label);
            painter.drawLine(QPointF(kPlotArea.left() - kTickLength, y), QPointF(kPlotArea.left(), y));
            const double width = metrics.horizontalAdvance(label);
            // Labels are right-aligned to the tick and shifted by half the ascent, so their text
            // sits roughly centred on it.
            painter.drawText(QPointF(kPlotArea.left() - kTickLength - kLabelGap - width, y + metrics.ascent() / 2.0 - 1.0),
                             label);
        }
        const QString xTitle = ToQString(kParameters[m_request.axes[0].parameter].axisTitle);
        // The x title sits two text lines below the plot, beneath the tick labels.
        painter.drawText(QRectF(kPlotArea.left(), kPlotArea.bottom() + 2.0 * metrics.height() + kLabelGap,
                                kPlotArea.width(), metrics.height()),
                         Qt::AlignHCenter, xTitle);
        painter.save();
        // Rotates the y title a quarter turn counter-clockwise about a point 70 pixels left of the
        // plot's middle. save and restore keep the transform out of later drawing.
        painter.translate(kPlotArea.left() - 70.0, kPlotArea.center().y());
        painter.rotate(-90.0);
        painter.drawText(QRectF(-kPlotArea.height() / 2.0, -metrics.height(), kPlotArea.height(), metrics.height()),
                         Qt::AlignHCenter, ToQString(kParameters[m_request.axes[1].parameter].axisTitle));
        painter.restore();
    }

    QRectF ColorBarArea() const
    {
        // The bar is 22 pixels wide, 30 pixels right of the plot, and 0.55 of the plot's height:
        // 357.5 pixels down from its top.
        return {kPlotArea.right() + kBarGap, kPlotArea.top(), kBarWidth, kPlotArea.height() * kBarShare};
    }

    void DrawColorBar(QPainter& painter) const
    {
        // No range means no kept value, so there is no bar, no ticks and no quantity title.
        if (!m_picture.scale) {
            return;
        }
        const QRectF bar = ColorBarArea();
        const auto pixels = static_cast<int>(bar.height());
        // Draws one-pixel stripes from the bottom up, each coloured by its centre's fraction, so
        // low values sit at the bottom.
        for (int y = 0; y < pixels; ++y) {
            painter.fillRect(QRectF(bar.left(), bar.bottom() - y - 1.0, bar.width(), 1.0),
                             ToQColor(ViridisColor((y + 0.5) / pixels)));
        }
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(bar);
        const QFontMetricsF metrics(painter.font());
        const OutputRange& scale = *m_picture.scale;
        // Ticks go at both ends of the range and at each contour level.
        std::vector<double> ticks{scale.low};
        for (const ContourSet& set : m_picture.contours) {
            ticks.push_back(set.level);
        }
        ticks.push_back(scale.high);
        // The far starting value makes sure the first tick is labelled. Later ticks get a label
        // only when they lie at least a text line from the last label; otherwise they get just the
        // mark.
        double lastLabel = -1e9;
        for (const double value : ticks) {
            // A range with equal ends puts every tick at the middle of the bar.
            const double fraction = scale.high > scale.low ? (value - scale.low) / (scale.high - scale.low) : 0.5;
            const double y = bar.bottom() - fraction * bar.height();
            painter.drawLine(QPointF(bar.right(), y), QPointF(bar.right() + kTickLength, y));
            if (std::abs(y - lastLabel) >= metrics.height()) {
                painter.drawText(QPointF(bar.right() + kTickLength + kLabelGap, y + metrics.ascent() / 2.0 - 1.0),
                                 ToQString(MapLabelText(value)));
                lastLabel = y;
            }
        }
        // The quantity title sits above the bar, left-aligned, with room up to the picture's right
        // edge.
        painter.drawText(QRectF(bar.left(), bar.top() - metrics.height() - 3.0 * kLabelGap, kWidth - bar.left(), metrics.height()),
                         Qt::AlignLeft, ToQString(MapQuantityTitle(m_title.quantity)));
    }

    void DrawLegend(QPainter& painter) const
    {
        const QFontMetricsF metrics(painter.font());
        // The legend starts two legend lines below the bar.
        double y = ColorBarArea().bottom() + 2.0 * kLegendLine;
        const double x = kPlotArea.right() + kBarGap;
        // Writes the text beside the swatch, then moves down one legend line. y is captured by
        // reference, so each entry lands lower.
        const auto entry = [&](const QString& text) {
            painter.setPen(Qt::black);
            painter.drawText(QPointF(x + kSwatch + kLabelGap * 2.0, y + metrics.ascent() / 2.0 + kSwatch / 2.0 - 1.0), text);
            y += kLegendLine;
        };
        // Swatches for the three grey classes, coloured by MapPointColor with value 0 on a range
        // from 0 to 1.
        for (const SetClass grey : {SetClass::Faulted, SetClass::Rejected, SetClass::OutsideRange}) {
            painter.setPen(Qt::black);
            painter.setBrush(ToQColor(MapPointColor(grey, 0.0, 0.0, 1.0)));
            painter.drawRect(QRectF(x, y, kSwatch, kSwatch));
            entry(ToQString(MapClassLabel(grey)));
        }
        painter.setPen(QPen(kContourColor, 1.0));
        painter.drawLine(QPointF(x, y + kSwatch / 2.0), QPointF(x + kSwatch, y + kSwatch / 2.0));
        entry(QStringLiteral("contour, labelled"));
        // The limit entry appears only when the picture has a limit line.
        if (m_picture.limit) {
            painter.setPen(QPen(kLimitColor, 2.0, Qt::DashLine));
            painter.drawLine(QPointF(x, y + kSwatch / 2.0), QPointF(x + kSwatch, y + kSwatch / 2.0));
            entry(LimitName());
        }
    }

    void DrawTitle(QPainter& painter) const
    {
        // A bold copy of the current font; save and restore bring the plain font back afterwards.
        QFont font = painter.font();
        font.setBold(true);
        painter.save();
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QString title = ToQString(MapTitle(m_request, m_title.caseIndex, m_title.quantity));
        // Centred in the 60-pixel band above the plot.
        painter.drawText(QRectF(0.0, 0.0, kWidth, kPlotArea.top()), Qt::AlignCenter, title);
        painter.restore();
    }

    // The request and the picture are held by reference, so they must outlive the painting, as
    // they do in WriteMapPlot.
    const MapRequest& m_request;
    MapPlotTitle m_title;
    const MapPicture& m_picture;
    std::array<MapAxisScale, kMapAxes> m_scales;
    std::array<std::vector<double>, kMapAxes> m_places; // the kept values' pixel coordinates
};

} // namespace

std::optional<FileFailure> WriteMapPlot(const std::string& fileName, PlotFormat format, const MapRequest& request,
                                        const MapPlotTitle& title, const MapPicture& picture)
{
    // Created before any painting, so a Qt application exists while fonts, images and the SVG
    // generator are used.
    const OffscreenApplication application;
    const MapPainting painting(request, title, picture);
    // The picture is drawn in memory and written as one text, so the file is
    // replaced only by a complete picture.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    if (format == PlotFormat::Png) {
        // No fill is needed here, because Render paints the whole picture white first.
        QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painting.Render(painter);
        painter.end();
        drawn = image.save(&buffer, "PNG");
    } else {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(QSize(kWidth, kHeight));
        generator.setViewBox(QRect(0, 0, kWidth, kHeight));
        generator.setTitle(QStringLiteral("feedzone-cli map"));
        QPainter painter(&generator);
        painting.Render(painter);
        // For SVG, end() reports whether the generator wrote successfully.
        drawn = painter.end();
    }
    if (!drawn) {
        return FileFailure{ExitStatus::WriteFailure, "cannot write " + QuotedText(fileName) + ": the picture could not be drawn"};
    }
    // Only now is the file written, with all bytes at once; WriteText reports any failure.
    return WriteText(fileName, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace feedzone::cli
