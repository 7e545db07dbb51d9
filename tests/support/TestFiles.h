#pragma once

#include <QByteArray>
#include <QString>

// The file helpers every test folder shares.

// A path inside the source tree, e.g. sourcePath("tests/integration/fixtures/echo.html").
QString sourcePath(const QString &relative);

// The whole content of the file; empty when it cannot be read.
QByteArray fileBytes(const QString &path);

// Writes bytes to the file, making its folder first; false when it cannot be written.
bool writeFileBytes(const QString &path, const QByteArray &bytes);

// One hash over every path, permission and byte below folder, its "Data" area excepted: equal
// hashes mean an installation was left exactly as it was.
QByteArray installationHash(const QString &folder);
