// Draws the entries of the folder and file lists at a fixed item height, each
// indented by the depth the entry carries.
#pragma once

#include <QStyledItemDelegate>

inline constexpr int kItemDepthRole = Qt::UserRole + 1;

class ListItemDelegate : public QStyledItemDelegate {
public:
    ListItemDelegate(int itemHeight, int indentStep, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_itemHeight;
    int m_indentStep;
};
