/*
 * Sets the shared GL context attribute that the web engine needs before QApplication exists.
 */
#include "web/WebEngineSetup.h"

#include <QCoreApplication>

namespace tarvo::web {

void prepareWebEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace tarvo::web
