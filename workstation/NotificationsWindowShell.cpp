/*
 * Carries out the notification controller's desktop requests for the main window: tray picture and
 * tool tip, sounds, the task-bar alert, showing and hiding the window, the overview's queue count
 * and the system-wide key. The window is held through a guarded pointer that may go null, and the
 * tray comes from a getter that can yield null, so each call checks first. The sound player and
 * the network manager are made on first use as children of this object. A colleague's head picture
 * is fetched at most once per uid and run, into the cache file the head-file getter names.
 */
#include "workstation/NotificationsWindowShell.h"

#include "platform/GlobalHotKey.h"
#include "workstation/core/Logging.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QSoundEffect>
#include <QSystemTrayIcon>
#include <QUrl>
#include <QWidget>

namespace tarvo::workstation {

namespace {
// A colleague's head picture is small; a server that does not deliver it within this time is
// given up for the run, and the tray blinks with the waiting picture instead.
constexpr int kHeadFetchLimitMs = 10000;
} // namespace

NotificationsWindowShell::NotificationsWindowShell(QWidget *window, std::function<QSystemTrayIcon *()> tray,
                                                   std::function<QString(const QString &)> headFile, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_tray(std::move(tray))
    , m_headFile(std::move(headFile))
    , m_hotKey(new platform::GlobalHotKey(this))
{
    // The platform key's activation is re-emitted as hotKeyPressed, so listeners connect to this
    // object rather than to the platform one.
    connect(m_hotKey, &platform::GlobalHotKey::activated, this, &NotificationsWindowShell::hotKeyPressed);
}

NotificationsWindowShell::~NotificationsWindowShell() = default;

void NotificationsWindowShell::setTrayIcon(const QString &picture)
{
    // Without a tray the name is not remembered either, so the same picture is still applied once
    // the tray exists.
    QSystemTrayIcon *tray = m_tray ? m_tray() : nullptr;
    // Building an icon from a file every 400 ms costs more than comparing the name.
    if (!tray || picture == m_trayPicture)
        return;
    m_trayPicture = picture;
    // An empty name gives a blank icon instead of loading a file.
    tray->setIcon(picture.isEmpty() ? QIcon() : QIcon(picture));
}

void NotificationsWindowShell::setTrayToolTip(const QString &text)
{
    if (QSystemTrayIcon *tray = m_tray ? m_tray() : nullptr)
        tray->setToolTip(text);
}

void NotificationsWindowShell::playSoundFile(const QString &path)
{
    if (!m_sound)
        m_sound = new QSoundEffect(this);
    // The path is made absolute first, since a relative path would give a relative URL; the source
    // is reset only when it changes, so repeating one sound does not reload its file.
    const QUrl source = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    if (m_sound->source() != source)
        m_sound->setSource(source);
    m_sound->play();
}

void NotificationsWindowShell::alertTaskBar()
{
    if (m_window)
        QApplication::alert(m_window);
}

bool NotificationsWindowShell::windowVisible() const
{
    return m_window && m_window->isVisible();
}

void NotificationsWindowShell::showWindowNormal()
{
    if (!m_window)
        return;
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
}

void NotificationsWindowShell::bringWindowToFront()
{
    if (!m_window)
        return;
    // Only the minimised bit is cleared, so a maximised window comes back maximised, unlike
    // showWindowNormal, which restores the normal size.
    if (m_window->isMinimized())
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void NotificationsWindowShell::hideWindow()
{
    if (m_window)
        m_window->hide();
}

void NotificationsWindowShell::showOverviewWaitCount(const QString &count)
{
    // Counts sent before setOverviewWaitCountSink has been called are dropped.
    if (m_overview)
        m_overview(count);
}

bool NotificationsWindowShell::registerHotKey(int modifiers, int virtualKey)
{
    return m_hotKey->registerKey(modifiers, virtualKey);
}

QString NotificationsWindowShell::colleagueHeadPicture(const QString &uid, const QString &avatarUrl)
{
    // Without a getter, or when it gives no path, nothing is fetched and an empty result goes
    // back.
    const QString file = m_headFile ? m_headFile(uid) : QString();
    if (file.isEmpty() || QFileInfo::exists(file))
        return file;
    const QUrl url(avatarUrl);
    // A uid already asked, an invalid URL or any scheme but http or https gets no request; the uid
    // is marked before the request goes out, so a failed fetch is not retried in this run.
    if (m_headsAsked.contains(uid) || !url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return {};
    m_headsAsked.insert(uid);
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // The transfer is abandoned when no data moves for kHeadFetchLimitMs.
    request.setTransferTimeout(kHeadFetchLimitMs);
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this, [reply, file] {
        // The reply is released on every path, including the early return for an error or a status
        // other than 200.
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status != 200) {
            qCWarning(lcWorkstation) << "colleague head picture not fetched:" << reply->errorString() << status;
            return;
        }
        // The cache folder is made on demand; QSaveFile replaces the target only on commit, so a
        // failed write leaves no half-written picture behind.
        QDir().mkpath(QFileInfo(file).absolutePath());
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(reply->readAll()) < 0 || !out.commit())
            qCWarning(lcWorkstation) << "colleague head picture not stored:" << out.errorString();
    });
    // The call that starts a fetch returns nothing: a later call finds the stored file once the
    // reply has landed.
    return {};
}

void installSounds(const QString &soundFolder)
{
    const QDir shipped(QStringLiteral(":/Sound/Resources/sounds"));
    const QStringList names = shipped.entryList(QDir::Files);
    if (names.isEmpty())
        return;
    if (!QDir().mkpath(soundFolder)) {
        qCWarning(lcWorkstation) << "sound folder cannot be made:" << soundFolder;
        return;
    }
    for (const QString &name : names) {
        const QString target = soundFolder + QLatin1Char('/') + name;
        // Existing files are skipped, so a sound replaced in the folder survives later runs.
        if (QFileInfo::exists(target))
            continue;
        // A copied file gets owner read and write plus group and other read, so it can be replaced
        // afterwards.
        if (!QFile::copy(shipped.filePath(name), target))
            qCWarning(lcWorkstation) << "sound not installed:" << target;
        else
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

} // namespace tarvo::workstation
