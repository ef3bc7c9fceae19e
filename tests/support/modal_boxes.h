// Answers the modal boxes a GUI test provokes: each box that appears is recorded
// and handed to the next queued answer; a box nobody expected is recorded and
// closed as well, so a test fails instead of hanging in a nested event loop.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>
#include <vector>

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool expected = false;
};

class ModalBoxes : public QObject {
public:
    using Answer = std::function<void(QWidget& box)>;

    ModalBoxes();

    // Queues the answer for the next box to appear.
    void Expect(Answer answer);

    const std::vector<SeenBox>& Seen() const { return m_seen; }
    bool AllAnswered() const { return m_answers.empty(); }

    // Answers: Enter on the box's focused control, or a click of its close box.
    static void PressEnter(QWidget& box);
    static void CloseWindow(QWidget& box);

private:
    void Poll();

    QTimer m_timer;
    std::deque<Answer> m_answers;
    std::vector<SeenBox> m_seen;
};
