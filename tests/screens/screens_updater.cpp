#include "support/ScreenShot.h"
#include "updater/TarvoServer_Update.h"

#include <QApplication>

// The updater's panel as it slides in after unpacking: ready to install, and failed.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    bool ok = true;
    for (const bool ready : {true, false}) {
        tarvo::updater::TarvoServer_Update window;
        window.show(); // the one-pixel start window, as the program shows it
        window.showOutcome(ready);
        window.slideIn();
        // The slide takes 500 ms; the picture is taken once the panel stands.
        ok = tarvo::screens::saveScreen(&window, ready ? "updater-success" : "updater-failure",
                                        tarvo::updater::TarvoServer_Update::kSlideMs + 300) &&
             ok;
    }
    return ok ? 0 : 1;
}
