/*
 * Installs one folder onto another in phases. Installation lists the source's entries, creates the
 * folders the target lacks, and copies each file beside its target as ".tarvo-new". It then swaps
 * each copy into place and keeps the replaced file as ".tarvo-old". It records created folders,
 * staged files and placed files as it goes, so rollBack can undo exactly what was done. After a
 * full success, the kept old files are removed.
 */
#include "updater/Installer.h"

#include "updater/Logging.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tarvo::updater {

namespace {

const QString kNewSuffix = QStringLiteral(".tarvo-new");
const QString kOldSuffix = QStringLiteral(".tarvo-old");

// std::rename sets errno on failure, and the callers turn errno into the reason text.
bool renamePath(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool removeFile(const QString &path)
{
    // Returns true when nothing is there. A dangling link is still removed, because exists()
    // follows links but isSymLink() does not.
    return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink() ? true : QFile::remove(path);
}

struct Placed {
    QString target;
    bool hadOld = false;
};

class Installation {
public:
    Installation(QString source, QString target)
        : m_source(std::move(source))
        , m_target(std::move(target))
    {}

    Status run()
    {
        collect();
        Status status = createFolders();
        if (status)
            status = stageFiles();
        if (status)
            status = placeFiles();
        // Each step stops at its first failure with its partial work already recorded, so rollBack
        // undoes only that work.
        if (!status) {
            rollBack();
            return status;
        }
        // Old copies are removed only after every file is in place. A failure here is only logged,
        // and the install still counts as a success.
        for (const Placed &placed : m_placed) {
            if (placed.hadOld && !QFile::remove(placed.target + kOldSuffix))
                qCWarning(lcUpdater) << "could not remove the replaced file" << placed.target + kOldSuffix;
        }
        return status;
    }

private:
    // The toolkit's default listing: files and folders, no hidden entries.
    void collect()
    {
        const QDir base(m_source);
        QDirIterator it(m_source, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info = it.nextFileInfo();
            (info.isDir() ? m_folders : m_files).append(base.relativeFilePath(info.filePath()));
        }
        // A parent is a prefix of its children's paths, so it sorts first and mkdir never meets a
        // missing parent.
        m_folders.sort(); // parents before their children
        m_files.sort();
    }

    QString targetPath(const QString &relative) const { return QDir(m_target).filePath(relative); }

    Status createFolders()
    {
        // The empty entry stands for the target itself, which is created first when it is absent.
        QStringList needed{QString()};
        needed += m_folders;
        for (const QString &relative : std::as_const(needed)) {
            const QString path = relative.isEmpty() ? m_target : targetPath(relative);
            const QFileInfo info(path);
            if (info.isDir())
                continue;
            // Anything else standing there, a dangling link included, blocks the folder.
            if (info.exists() || info.isSymLink())
                return Status::failure(QStringLiteral("a file stands where the folder %1 goes").arg(path));
            if (!QDir().mkdir(path))
                return Status::failure(QStringLiteral("cannot create the folder %1").arg(path));
            // Prepending makes the list run deepest first, so rollBack's rmdir meets children
            // before their parents.
            m_createdFolders.prepend(path);
        }
        return Status::success();
    }

    Status stageFiles()
    {
        for (const QString &relative : std::as_const(m_files)) {
            const QString from = QDir(m_source).filePath(relative);
            const QString staged = targetPath(relative) + kNewSuffix;
            // A staged file left from an earlier run is cleared first, because QFile::copy does
            // not overwrite.
            if (!removeFile(staged))
                return Status::failure(QStringLiteral("cannot clear %1").arg(staged));
            // The path is recorded before copying, so rollBack also removes a partly written copy.
            m_staged.append(staged);
            QFile file(from);
            if (!file.copy(staged))
                return Status::failure(QStringLiteral("cannot write %1: %2").arg(staged, file.errorString()));
            QFile::setPermissions(staged, QFile::permissions(from));
        }
        return Status::success();
    }

    Status placeFiles()
    {
        for (const QString &relative : std::as_const(m_files)) {
            const QString target = targetPath(relative);
            const QFileInfo info(target);
            if (info.isDir() && !info.isSymLink())
                return Status::failure(QStringLiteral("a folder stands where the file %1 goes").arg(target));
            // A dangling link counts as an old file and is moved aside like one.
            Placed placed{target, info.exists() || info.isSymLink()};
            if (placed.hadOld) {
                // A stale ".tarvo-old" is cleared first. The rename keeps the old file so that
                // rollBack can restore it.
                if (!removeFile(target + kOldSuffix) || !renamePath(target, target + kOldSuffix))
                    return Status::failure(QStringLiteral("cannot move %1 aside: %2")
                                               .arg(target, QString::fromLocal8Bit(std::strerror(errno))));
            }
            if (!renamePath(target + kNewSuffix, target)) {
                const QString reason = QString::fromLocal8Bit(std::strerror(errno));
                // This file is not yet in m_placed, so it is restored here; rollBack restores the
                // earlier ones.
                if (placed.hadOld && !renamePath(target + kOldSuffix, target))
                    qCWarning(lcUpdater) << "could not put back" << target;
                return Status::failure(QStringLiteral("cannot put %1 in place: %2").arg(target, reason));
            }
            m_placed.append(placed);
        }
        return Status::success();
    }

    void rollBack()
    {
        // Placements are undone in reverse order. A file that replaced nothing is simply removed.
        for (auto it = m_placed.crbegin(); it != m_placed.crend(); ++it) {
            if (it->hadOld) {
                if (!renamePath(it->target + kOldSuffix, it->target))
                    qCWarning(lcUpdater) << "could not put back" << it->target;
            } else if (!QFile::remove(it->target)) {
                qCWarning(lcUpdater) << "could not remove the new file" << it->target;
            }
        }
        for (const QString &staged : std::as_const(m_staged)) {
            if (!removeFile(staged))
                qCWarning(lcUpdater) << "could not remove" << staged;
        }
        // rmdir removes only empty folders, so the deepest-first order matters here.
        for (const QString &folder : std::as_const(m_createdFolders)) {
            if (!QDir().rmdir(folder))
                qCWarning(lcUpdater) << "could not remove the new folder" << folder;
        }
    }

    QString m_source;
    QString m_target;
    QStringList m_folders;
    QStringList m_files;
    QStringList m_createdFolders; // deepest first
    QStringList m_staged;
    QList<Placed> m_placed;
};

} // namespace

Status installFolder(const QString &source, const QString &target)
{
    // A missing source fails before anything at the target is touched.
    if (!QFileInfo(source).isDir())
        return Status::failure(QStringLiteral("there is no folder %1 to install").arg(source));
    return Installation(source, target).run();
}

} // namespace tarvo::updater
