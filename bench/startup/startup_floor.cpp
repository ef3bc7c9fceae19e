// The floor for the start-up measurement: the smallest Qt Widgets program that
// shows text, one label in the default face filling a window of the main window's
// client size, shown and left to the event loop.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Feedzone"));
    window.resize(671, 433);
    window.show();
    return QApplication::exec();
}
