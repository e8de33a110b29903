#include "VtBusyCursor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

namespace {

bool &BusyCursorShowing()
{
    static bool showing = false;
    return showing;
}

} // namespace

void VtBusyUntilIdle()
{
    if (BusyCursorShowing() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    BusyCursorShowing() = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The zero timer fires once control is back in the event loop: the work
    // that asked for the cursor is done by then.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        BusyCursorShowing() = false;
        QGuiApplication::restoreOverrideCursor();
    });
}
