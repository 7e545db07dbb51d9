// Every picture, icon, sound, style and script that the C++ code, the pages, their styles and
// their scripts name must be among the embedded resources: a name that resolves to nothing shows
// a blank icon or silence, and no other test would notice. Names are collected from the source
// tree: resource paths (":/…" and "qrc:/…"), CSS url(), and bare picture and sound names in
// string literals, which the code puts under the icon or sound folder.
#include <QtTest>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

const QString kSource = QStringLiteral(TARVO_SOURCE_DIR);

struct Reference {
    QString file; // source file, relative to the source tree
    QString name; // as written
};

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("cannot read %s", qPrintable(path));
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

QStringList filesUnder(const QString &folder, const QStringList &patterns)
{
    QStringList files;
    QDirIterator it(kSource + QLatin1Char('/') + folder, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

QStringList cppFiles()
{
    QStringList files;
    for (const char *folder : {"common", "platform", "ui", "web", "api", "login", "windows", "update", "workstation",
                               "updater", "app", "plugins"})
        files += filesUnder(QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")});
    return files;
}

QStringList pageFiles()
{
    return filesUnder(QStringLiteral("resources/pages"), {QStringLiteral("*.html")}) +
           filesUnder(QStringLiteral("resources/styles"), {QStringLiteral("*.css")}) +
           filesUnder(QStringLiteral("resources/scripts"), {QStringLiteral("*.js")});
}

QList<Reference> matches(const QStringList &files, const QRegularExpression &pattern)
{
    QList<Reference> found;
    for (const QString &path : files) {
        const QString relative = QDir(kSource).relativeFilePath(path);
        auto it = pattern.globalMatch(readText(path));
        while (it.hasNext())
            found.append({relative, it.next().captured(1)});
    }
    return found;
}

// A resource path as the pages write it ("qrc:/Icon/…") or as Qt opens it (":/Icon/…").
const QRegularExpression kResourcePath(
    QStringLiteral("((?:qrc)?:/(?:Icon|Background|Sound|Styles|Scripts|Js)/Resources/[A-Za-z0-9_@./-]+)"));
// A picture or sound named alone in a string literal, e.g. "afk.png".
const QRegularExpression
    kBareName(QStringLiteral("[\"']([A-Za-z0-9_@-][A-Za-z0-9_@.-]*\\.(?:png|gif|jpg|ico|wav))[\"']"));
// url(…) in a style, with or without quotes; data: addresses carry their picture.
const QRegularExpression kCssUrl(QStringLiteral("url\\(\\s*[\"']?([^\"')]+)[\"']?\\s*\\)"));

QString resourceFile(const QString &path)
{
    return path.startsWith(QLatin1String("qrc:")) ? path.mid(3) : path;
}

// Bare names of files the program writes into its data folder, not resources: a product's icon
// fetched from the product list ("Data/Product/<code>/icon/icon.png").
const QStringList kDataFileNames{QStringLiteral("icon.png")};

// Where the code puts a bare name: the picture folder, the sound folder, or (the application
// icon beside the program) the resources folder of the installation.
bool bareNameExists(const QString &name)
{
    return QFile::exists(QStringLiteral(":/Icon/Resources/icon/") + name) ||
           QFile::exists(QStringLiteral(":/Sound/Resources/sounds/") + name) ||
           QFile::exists(kSource + QStringLiteral("/resources/") + name);
}

void addRows(const QList<Reference> &references)
{
    QSet<QString> seen;
    for (const Reference &r : references) {
        const QString row = r.file + QLatin1Char(' ') + r.name;
        if (!seen.contains(row)) {
            seen.insert(row);
            QTest::newRow(qPrintable(row)) << r.name;
        }
    }
}

} // namespace

class ResourceReferencesTest : public QObject {
    Q_OBJECT

private slots:
    void resourcePathsExist_data()
    {
        QTest::addColumn<QString>("name");
        addRows(matches(cppFiles() + pageFiles(), kResourcePath));
    }
    void resourcePathsExist()
    {
        QFETCH(QString, name);
        QVERIFY2(QFile::exists(resourceFile(name)), qPrintable(name + QStringLiteral(" is not embedded")));
    }

    void bareNamesExist_data()
    {
        QTest::addColumn<QString>("name");
        QList<Reference> found = matches(cppFiles() + pageFiles(), kBareName);
        found.removeIf([](const Reference &r) { return kDataFileNames.contains(r.name); });
        addRows(found);
    }
    void bareNamesExist()
    {
        QFETCH(QString, name);
        QVERIFY2(bareNameExists(name), qPrintable(name + QStringLiteral(" is in no picture or sound folder")));
    }

    // Relative addresses in styles resolve against the stylesheet's own resource folder.
    void styleUrlsExist_data()
    {
        QTest::addColumn<QString>("name");
        QList<Reference> found;
        for (const Reference &r :
             matches(filesUnder(QStringLiteral("resources"), {QStringLiteral("*.css"), QStringLiteral("*.html")}),
                     kCssUrl)) {
            if (!r.name.startsWith(QLatin1String("data:")))
                found.append(r);
        }
        addRows(found);
    }
    void styleUrlsExist()
    {
        QFETCH(QString, name);
        const QString path = name.contains(QLatin1String(":/")) ? resourceFile(name)
                                                                : QStringLiteral(":/Styles/Resources/styles/") + name;
        QVERIFY2(QFile::exists(path), qPrintable(name + QStringLiteral(" is not embedded")));
    }

    // The scan itself must find what it is meant to find, or every row above could pass on nothing.
    void scanFindsKnownReferences()
    {
        const QList<Reference> paths = matches(cppFiles(), kResourcePath);
        const auto hasName = [](const QList<Reference> &list, const QString &name) {
            return std::any_of(list.begin(), list.end(), [&](const Reference &r) { return r.name == name; });
        };
        QVERIFY(hasName(paths, QStringLiteral(":/Icon/Resources/icon/systemHasWait.ico")));
        QVERIFY(hasName(matches(cppFiles(), kBareName), QStringLiteral("offline.wav")));
        QVERIFY(hasName(matches(pageFiles(), kBareName), QStringLiteral("markIos.png")));
        QVERIFY(hasName(matches(pageFiles(), kCssUrl), QStringLiteral("qrc:/Icon/Resources/icon/search.png")));
        QVERIFY(!bareNameExists(QStringLiteral("noSuchPicture.png")));
    }
};

QTEST_GUILESS_MAIN(ResourceReferencesTest)
#include "tst_resource_references.moc"
