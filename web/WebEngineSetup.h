#pragma once

namespace tarvo::web {

// Call before the application object is created: the web engine shares GL contexts with the
// widgets, which Qt can only arrange before QApplication exists.
void prepareWebEngine();

} // namespace tarvo::web
