/*
 * Shifts each item right by its kItemDepthRole depth times the indent step, both when painting and
 * in the size hint, and gives every row the fixed height.
 */
#include "ui/browser/list_item_delegate.h"

ListItemDelegate::ListItemDelegate(int itemHeight, int indentStep, QObject* parent)
    : QStyledItemDelegate(parent), m_itemHeight(itemHeight), m_indentStep(indentStep)
{
}

void ListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem indented(option);
    indented.rect.adjust(index.data(kItemDepthRole).toInt() * m_indentStep, 0, 0, 0);
    QStyledItemDelegate::paint(painter, indented, index);
}

QSize ListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize natural = QStyledItemDelegate::sizeHint(option, index);
    // Example: depth 2 with step 8 widens the natural width by 16; an item without a depth reads
    // as 0.
    return {natural.width() + index.data(kItemDepthRole).toInt() * m_indentStep, m_itemHeight};
}
