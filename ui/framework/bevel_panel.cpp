/*
 * Paints the panel's outer bevel on its edge and the inner one just inside it, lighter on the top
 * and left for raised and the reverse for lowered, using the palette's Light and Dark colours.
 * Setting either bevel schedules a repaint.
 */
#include "ui/framework/bevel_panel.h"

#include <QPainter>

namespace {

void DrawBevel(QPainter& painter, const QRect& rect, BevelPanel::Bevel bevel, const QPalette& palette)
{
    if (bevel == BevelPanel::None) {
        return;
    }
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    const QColor topLeft = bevel == BevelPanel::Raised ? light : dark;
    const QColor bottomRight = bevel == BevelPanel::Raised ? dark : light;
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

} // namespace

BevelPanel::BevelPanel(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

void BevelPanel::setBevelOuter(Bevel bevel)
{
    m_outer = bevel;
    update();
}

void BevelPanel::setBevelInner(Bevel bevel)
{
    m_inner = bevel;
    update();
}

void BevelPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect outer = rect();
    DrawBevel(painter, outer, m_outer, palette());
    // Without an outer bevel the inner one takes the edge; otherwise it sits one pixel in, so a
    // 100×50 panel gives an inner rect from (1,1) to (98,48).
    const QRect inner = m_outer == None ? outer : outer.adjusted(1, 1, -1, -1);
    DrawBevel(painter, inner, m_inner, palette());
}
