// What a screen reader is told of the drive box: the box's own name rather than
// the entry it shows, that entry as its value, its drop-down list, named
// "Drives", as its one child and opening that list as its action.
#pragma once

#include <QAccessibleWidget>

class QComboBox;

class DriveBoxAccessible : public QAccessibleWidget {
public:
    explicit DriveBoxAccessible(QComboBox* box);

    // Accessibility factory: this interface for every drive box.
    static QAccessibleInterface* ForDriveBox(const QString& className, QObject* object);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QComboBox* Box() const;
};
