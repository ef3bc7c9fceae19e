/*
 * A 10 ms timer polls for the active modal widget. Each visible one is recorded and passed to the
 * oldest queued answer, or closed when none is queued.
 */
#include "tests/support/modal_boxes.h"

#include <QApplication>
#include <QTest>

#include <utility>

ModalBoxes::ModalBoxes()
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalBoxes::Poll);
    m_timer.start();
}

void ModalBoxes::Expect(Answer answer)
{
    m_answers.push_back(std::move(answer));
}

void ModalBoxes::PressEnter(QWidget& box)
{
    QWidget* target = box.focusWidget() != nullptr ? box.focusWidget() : &box;
    QTest::keyClick(target, Qt::Key_Return);
}

void ModalBoxes::CloseWindow(QWidget& box)
{
    box.close();
}

void ModalBoxes::Poll()
{
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr || !box->isVisible()) {
        return;
    }
    // expected records whether an answer was waiting before one is used.
    SeenBox seen{box->windowTitle(), {}, QMessageBox::NoIcon, !m_answers.empty()};
    if (auto* message = qobject_cast<QMessageBox*>(box)) {
        seen.text = message->text();
        seen.icon = message->icon();
    }
    m_seen.push_back(seen);
    if (m_answers.empty()) {
        box->close();
        return;
    }
    // A box still visible at the next tick is recorded again and gets the next answer.
    const Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    answer(*box);
}
