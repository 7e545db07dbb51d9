/*
 * Finds the installation's build number. readBuildNumber turns a small file into a positive
 * integer or nothing, and installedBuildNumber reads the file beside the executable on its first
 * call, keeps the result for the rest of the process, and falls back to the compiled-in number.
 */
#include "api/BuildNumber.h"

#include "api/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace tarvo::api {

std::optional<int> readBuildNumber(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool numeric = false;
    // Only the first 32 bytes are read, and surrounding whitespace is trimmed: "  128\n" reads as
    // 128, while "12a" or "0" give nothing.
    const int number = QString::fromLatin1(file.read(32)).trimmed().toInt(&numeric);
    if (!numeric || number <= 0) {
        qCWarning(lcApi).noquote() << path << "names no build number; the program's own applies";
        return std::nullopt;
    }
    return number;
}

int installedBuildNumber()
{
    static const int number = [] {
        // applicationDirPath needs the application object. If this is first called before that
        // object exists, the built-in number is cached and stays for the rest of the process.
        if (!QCoreApplication::instance())
            return kBuiltAsBuildNumber;
        const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(kBuildNumberFileName);
        return readBuildNumber(file).value_or(kBuiltAsBuildNumber);
    }();
    return number;
}

} // namespace tarvo::api
