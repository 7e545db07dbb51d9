#pragma once

#include <QString>

class QWidget;

namespace tarvo::screens {

// Where the pictures go: the folder named by TARVO_SCREENS_DIR, else build/screens/.
QString screensFolder();

// Waits until the window is on screen and painted (pages included: waitMs gives web views time
// to draw), then writes what the screen shows of it to <folder>/<name>.png. Returns false, with a
// warning, when the window never appeared or the file could not be written.
bool saveScreen(QWidget *window, const QString &name, int waitMs = 400);

} // namespace tarvo::screens
