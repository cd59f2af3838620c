#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

// Ends the program right after a window's first painted frame, the same way
// for every start-up program compared. Call it from the event loop once the
// window has been shown.
class QuitAfterFirstFrame : public QObject {
public:
    static void Watch(QWidget* window)
    {
        // An exposed window has been painted in the same step (the expose
        // paints at once), so there is nothing left to wait for.
        if (window->testAttribute(Qt::WA_Mapped)) {
            Quit();
            return;
        }
        window->installEventFilter(new QuitAfterFirstFrame(window));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued, so the frame is painted and flushed before the loop ends.
            Quit();
        }
        return false;
    }

private:
    using QObject::QObject;

    // exit(), not quit(): since Qt 6 quit() first closes every window, and
    // the main window would ask whether to end the program.
    static void Quit()
    {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }
};
