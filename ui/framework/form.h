// The form a main window derives from: a top-level window built from its Designer
// definition with the common form behaviour, and a close request that asks the
// form's close handler whether to hide or to free the form.
#pragma once

#include "ui/framework/form_common.h"

#include <QWidget>

#include <functional>

class Form : public QWidget {
    Q_OBJECT

public:
    enum class CloseAction { Hide, Free };
    using CloseHandler = std::function<CloseAction()>;

    explicit Form(QWidget* parent = nullptr);

    void SetDefaultButton(QPushButton* button) { m_common.SetDefaultButton(button); }
    void Show() { m_common.Show(); }

    // Asked at every close request; without a handler the form is hidden.
    void SetCloseHandler(CloseHandler handler);

signals:
    // After the form has closed.
    void Closed();
    // The system's regional settings have changed.
    void LocaleChanged();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    FormCommon m_common;
    CloseHandler m_closeHandler;
};
