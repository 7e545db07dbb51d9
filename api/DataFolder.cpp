/*
 * Maps every piece of local state to a path under one absolute root. Folder accessors append a
 * fixed subfolder to the root. File accessors build on those folders and first pass any name that
 * comes from people or the back end through safeNameComponent. userFilesDir is the one member that
 * creates a folder on disk, and it, together with newImageFileName, stamps names with today's
 * local date.
 */
#include "api/DataFolder.h"

#include <QDate>
#include <QDir>
#include <QRandomGenerator>

namespace tarvo::api {

namespace {

QString todayCode()
{
    // Eight digits for year, month and day in local time, so names roll over at local midnight.
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

DataFolder::DataFolder(const QString &root)
    : m_root(QDir::cleanPath(QDir::current().absoluteFilePath(root)))
{}

QString DataFolder::confDir() const
{
    return m_root + QStringLiteral("/Conf");
}
QString DataFolder::defaultsDir() const
{
    return m_root + QStringLiteral("/Defaults");
}
QString DataFolder::usersHeadDir() const
{
    return m_root + QStringLiteral("/UsersHead");
}
QString DataFolder::userImageDir() const
{
    return m_root + QStringLiteral("/UserImage");
}
QString DataFolder::userFilesIconDir() const
{
    return m_root + QStringLiteral("/UserFiles/icon");
}
QString DataFolder::soundDir() const
{
    return m_root + QStringLiteral("/Sound");
}
QString DataFolder::patchDir() const
{
    return m_root + QStringLiteral("/Patch");
}

QString DataFolder::productIconDir(const QString &productCode) const
{
    // The product code is escaped, so "a/b" becomes "a%2Fb" and stays a single folder.
    return m_root + QStringLiteral("/Product/") + safeNameComponent(productCode) + QStringLiteral("/icon");
}

QString DataFolder::accountFile() const
{
    return confDir() + QStringLiteral("/Account.data");
}

QString DataFolder::systemConfFile(const QString &username) const
{
    return confDir() + QLatin1Char('/') + safeNameComponent(username) + QStringLiteral("_SystemConf.data");
}

QString DataFolder::fontConfFile(const QString &uid) const
{
    return confDir() + QLatin1Char('/') + safeNameComponent(uid) + QStringLiteral("_FontCFG.data");
}

QString DataFolder::toolsSizeFile() const
{
    return confDir() + QStringLiteral("/ToolsSize.data");
}
QString DataFolder::storeMarkerFile() const
{
    return defaultsDir() + QStringLiteral("/default.cfg");
}
QString DataFolder::storeDatabaseFile() const
{
    return defaultsDir() + QStringLiteral("/default.db");
}

QString DataFolder::playerHeadFile(const QString &uid) const
{
    return usersHeadDir() + QStringLiteral("/icon_") + safeNameComponent(uid) + QStringLiteral(".png");
}

QString DataFolder::playerHeadGrayFile(const QString &uid) const
{
    return usersHeadDir() + QStringLiteral("/gray_") + safeNameComponent(uid) + QStringLiteral(".png");
}

QString DataFolder::userFilesDir() const
{
    const QString dir = m_root + QStringLiteral("/UserFiles/") + todayCode() + QLatin1Char('/');
    // The folder is created on every call, and mkpath also succeeds when it already exists, so a
    // session that runs past midnight gets the new day's folder.
    QDir().mkpath(dir);
    return dir;
}

QString DataFolder::newImageFileName()
{
    // bounded gives 0 to 99999999 with no zero padding, so 42 yields the date digits followed by
    // "42.jpg".
    const quint32 number = QRandomGenerator::global()->bounded(100000000u);
    return todayCode() + QString::number(number) + QStringLiteral(".jpg");
}

QString DataFolder::safeNameComponent(const QString &name)
{
    // "%" is escaped too, so an escaped name can never equal another name written plainly.
    // A leading "." is escaped as well: "." and ".." would name the folder itself or its
    // parent, and any other dot name would be a hidden file.
    QString safe;
    safe.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // Each unsafe character becomes "%" and two uppercase hex digits: "a:b" gives "a%3Ab",
        // ".x" gives "%2Ex", "%" gives "%25", and character 1 gives "%01". A dot after the first
        // position stays as it is.
        const bool unsafe = c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('%') ||
                            c == QLatin1Char(':') || c.unicode() < 0x20 || (i == 0 && c == QLatin1Char('.'));
        if (unsafe)
            safe += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            safe += c;
    }
    return safe;
}

} // namespace tarvo::api
