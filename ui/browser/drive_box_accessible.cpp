/*
 * Gives a DriveComboBox an accessible combo box interface. ForDriveBox returns one for a
 * DriveComboBox and nullptr for any other object. The value reported is the current text. The
 * expanded state follows whether the popup view is visible. The only child is that view, and the
 * show-menu action opens or closes it.
 */
#include "ui/browser/drive_box_accessible.h"

#include "ui/browser/drive_combo_box.h"

#include <QAbstractItemView>
#include <QComboBox>

DriveBoxAccessible::DriveBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

QAccessibleInterface* DriveBoxAccessible::ForDriveBox(const QString& /*className*/, QObject* object)
{
    auto* box = dynamic_cast<DriveComboBox*>(object);
    return box != nullptr ? new DriveBoxAccessible(box) : nullptr;
}

QComboBox* DriveBoxAccessible::Box() const
{
    return static_cast<QComboBox*>(widget());
}

QString DriveBoxAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value) {
        return Box()->currentText();
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State DriveBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    // Expanded is true exactly while the popup's view is shown.
    state.expanded = Box()->view()->isVisible();
    return state;
}

int DriveBoxAccessible::childCount() const
{
    // The popup view is the only child, at index 0.
    return 1;
}

QAccessibleInterface* DriveBoxAccessible::child(int index) const
{
    if (index != 0) {
        return nullptr;
    }
    // The list is named when a screen reader first reaches it, so that the
    // window does not build the box's popup at start-up.
    QAbstractItemView* list = Box()->view();
    if (list->accessibleName().isEmpty()) {
        list->setAccessibleName(QStringLiteral("Drives"));
    }
    return QAccessible::queryAccessibleInterface(list);
}

int DriveBoxAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Only the box's own view maps to index 0; any other interface, or null, gives -1.
    return child != nullptr && child->object() == Box()->view() ? 0 : -1;
}

QStringList DriveBoxAccessible::actionNames() const
{
    return QAccessibleWidget::actionNames() << showMenuAction();
}

void DriveBoxAccessible::doAction(const QString& actionName)
{
    // Actions other than show-menu go to the base class, while show-menu toggles the popup by its
    // current visibility.
    if (actionName != showMenuAction()) {
        QAccessibleWidget::doAction(actionName);
    } else if (Box()->view()->isVisible()) {
        Box()->hidePopup();
    } else {
        Box()->showPopup();
    }
}
