// The yardstick for start-up: the least a Qt Widgets program does to put a
// window with a line of text on the screen.

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include "first_frame.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    QLabel label(QStringLiteral("Kvizomat"), &window);
    label.move(16, 16);
    window.resize(490, 570);  // the main window's size: as many pixels to paint
    window.show();
    // Watched from the loop, as the program's own first-show hook runs.
    QTimer::singleShot(0, [&window] { QuitAfterFirstFrame::Watch(&window); });
    return QApplication::exec();
}
