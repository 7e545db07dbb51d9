#include "web/WebEngineSetup.h"

#include <QCoreApplication>

void prepareWebEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
