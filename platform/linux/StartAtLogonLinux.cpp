#include "platform/Logging.h"
#include "platform/StartAtLogon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tarvo::platform {

namespace {

// A value of type string: backslash and the control characters get their escapes.
QString escapeString(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The program as one quoted argument of Exec: inside double quotes, '"', '`', '$' and '\' are
// preceded by a backslash, and a literal '%' is doubled so it is not read as a field code. The
// whole value is then escaped as a string, which doubles every backslash once more.
QString quotedArgument(const QString &argument)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return quoted;
}

QString execValue(const QString &program)
{
    // GLib looks for the first word of Exec before it turns "%%" back into "%", so a program
    // whose path holds a '%' is started through env, where the path is an argument.
    const QString command = program.contains(QLatin1Char('%'))
                                ? QStringLiteral("/usr/bin/env ") + quotedArgument(program)
                                : quotedArgument(program);
    return escapeString(command);
}

QString entryText(const StartAtLogonEntry &entry)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "Path=%3\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(escapeString(entry.name), execValue(entry.program), escapeString(entry.workingFolder));
}

QString configHome()
{
    const QString fromEnvironment = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG base-directory rules say a relative value is to be ignored.
    if (!fromEnvironment.isEmpty() && QDir::isAbsolutePath(fromEnvironment))
        return fromEnvironment;
    return QDir::homePath() + QStringLiteral("/.config");
}

} // namespace

QString startAtLogonFile(const QString &baseName)
{
    return configHome() + QStringLiteral("/autostart/") + baseName + QStringLiteral(".desktop");
}

bool setStartAtLogon(const QString &baseName, bool on, const StartAtLogonEntry &entry)
{
    const QString path = startAtLogonFile(baseName);
    if (!on) {
        if (!QFileInfo::exists(path) || QFile::remove(path))
            return true;
        qCWarning(lcPlatform).noquote() << "cannot remove the start-at-logon entry" << path;
        return false;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        qCWarning(lcPlatform).noquote() << "cannot create the folder" << folder << "for the start-at-logon entry";
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcPlatform).noquote() << "cannot write the start-at-logon entry" << path << "-" << file.errorString();
        return false;
    }
    file.write(entryText(entry).toUtf8());
    if (!file.commit()) {
        qCWarning(lcPlatform).noquote() << "cannot write the start-at-logon entry" << path << "-" << file.errorString();
        return false;
    }
    return true;
}

} // namespace tarvo::platform
