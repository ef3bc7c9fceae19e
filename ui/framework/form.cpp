/*
 * A top-level form that lets FormCommon take events and keys first, forwards locale changes as
 * LocaleChanged, and asks its close handler at each close.
 */
#include "ui/framework/form.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include <utility>

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window), m_common(*this) {}

void Form::SetCloseHandler(CloseHandler handler)
{
    m_closeHandler = std::move(handler);
}

bool Form::event(QEvent* event)
{
    if (m_common.Event(*event)) {
        return true;
    }
    if (event->type() == QEvent::LocaleChange) {
        emit LocaleChanged();
    }
    return QWidget::event(event);
}

void Form::keyPressEvent(QKeyEvent* event)
{
    if (!m_common.KeyPress(*event)) {
        QWidget::keyPressEvent(event);
    }
}

void Form::closeEvent(QCloseEvent* event)
{
    const CloseAction action = m_closeHandler ? m_closeHandler() : CloseAction::Hide;
    // Every close request is accepted; Free sets delete-on-close, so Qt deletes the form after
    // closing, while Hide clears it and the form is only hidden.
    setAttribute(Qt::WA_DeleteOnClose, action == CloseAction::Free);
    event->accept();
    emit Closed();
}
