#pragma once

#include <QByteArray>
#include <QString>

// The file helpers every test folder shares.

// A path inside the source tree, e.g. sourcePath("tests/integration/fixtures/echo.html").
QString sourcePath(const QString &relative);

// The whole content of the file; empty when it cannot be read.
QByteArray fileBytes(const QString &path);
