/*
 * Carries out the chat page's picture menu for the address of the last right-clicked picture,
 * which rightClickImage stores as its full-resolution form. Copy and save download through the
 * PictureFetcher and continue in a member function chosen by download. Adding to the order only
 * passes the address to the action centre page. The notice and wait cursor on PictureShell track
 * each download: a waiting notice first, then either the result or the failure notice, which
 * replaces it.
 */
#include "workstation/core/PictureActions.h"

#include "common/Json.h"
#include "web/base/PageCall.h"
#include "web/base/PageSink.h"
#include "workstation/core/Logging.h"
#include "workstation/core/PictureFetcher.h"
#include "workstation/core/PictureShell.h"

#include <QImage>
#include <QPointer>

namespace tarvo::workstation {

namespace {

const QString kDownloading = QStringLiteral("正在下载高清原图...");

} // namespace

PictureActions::PictureActions(PictureShell &shell, PictureFetcher &fetcher, web::PageSink *actionCenter,
                               const web::ServiceAddress &service, std::function<QString()> currentUid, QObject *parent)
    : QObject(parent)
    , m_shell(shell)
    , m_fetcher(fetcher)
    , m_actionCenter(actionCenter)
    , m_service(service)
    , m_currentUid(std::move(currentUid))
{}

QString PictureActions::hdAddress(const QString &address)
{
    // The flag is appended as a new query or as an extra parameter: "a.png" becomes
    // "a.png?showHd=1", and "a.png?x=1" becomes "a.png?x=1&showHd=1".
    return address + (address.contains(QLatin1Char('?')) ? QStringLiteral("&showHd=1") : QStringLiteral("?showHd=1"));
}

bool PictureActions::mayFetch(const QUrl &url) const
{
    // The scheme check keeps file, data and other local schemes out, even for addresses that
    // ServiceAddress might accept.
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           m_service.contains(url);
}

void PictureActions::rightClickImage(const QString &address, const QString &type)
{
    // The address is stored before the type is checked, so an unknown type changes the current
    // address and does nothing else.
    m_address = hdAddress(address);
    if (type == QLatin1String("1"))
        copyImage();
    else if (type == QLatin1String("2"))
        joinImageToOrder();
    else if (type == QLatin1String("3"))
        saveOther();
}

void PictureActions::copyImage()
{
    download(&PictureActions::copyFileEnd);
}

void PictureActions::saveOther()
{
    // saveFileEnd or failed always resets the cursor. copyImage never sets it.
    m_shell.setWaitCursor(true);
    download(&PictureActions::saveFileEnd);
}

void PictureActions::joinImageToOrder()
{
    // No download is made: the page receives the address and fetches it itself, as "urlonly" says.
    if (!m_actionCenter)
        return;
    Json::Object request;
    request.set("uid", Json::Value(Json::utf8(m_currentUid ? m_currentUid() : QString())));
    request.set("image", Json::Value(Json::utf8(m_address)));
    request.set("urlonly", Json::Value(true));
    m_actionCenter->callPage(web::PageCall(QStringLiteral("getUserImage")).jsonBase64(Json::qstr(request.write())));
}

void PictureActions::download(void (PictureActions::*then)(const QByteArray &))
{
    // StrictMode makes a malformed address invalid, so mayFetch rejects it rather than fetching a
    // guessed repair.
    const QUrl url(m_address, QUrl::StrictMode);
    // Duration 0 keeps the notice until failed or the copy notice replaces it, or until
    // saveFileEnd hides it.
    m_shell.showNotice(kDownloading, 0);
    if (!mayFetch(url)) {
        // The address is not logged: it comes from outside and may carry anything.
        failed(QStringLiteral("the address is not a picture of the service"));
        return;
    }
    QPointer<PictureActions> self(this);
    m_fetcher.fetch(url, [self, then](const Result<QByteArray> &body) {
        // The fetch can finish after this object is destroyed. The guard then drops the answer.
        if (!self)
            return;
        if (!body)
            return self->failed(body.error());
        (self->*then)(*body);
    });
}

void PictureActions::copyFileEnd(const QByteArray &body)
{
    const QImage image = QImage::fromData(body);
    if (image.isNull())
        return failed(QStringLiteral("the answer is not a picture"));
    m_shell.putOnClipboard(image);
    m_shell.showNotice(QStringLiteral("图片已添加到剪贴板"), kCopiedShownMs);
}

void PictureActions::saveFileEnd(const QByteArray &body)
{
    // Notice and cursor are cleared before the save dialog, so neither stays up while the agent
    // chooses a file.
    m_shell.hideNotice();
    m_shell.setWaitCursor(false);
    const QImage image = QImage::fromData(body);
    if (image.isNull())
        return failed(QStringLiteral("the answer is not a picture"));
    const QString fileName = m_shell.askSaveFileName();
    // An empty name means the agent cancelled, which is not a failure and shows no notice.
    if (fileName.isEmpty())
        return;
    // The writer's best quality.
    if (!image.save(fileName, "JPEG", 100))
        qCWarning(lcWorkstation) << "the picture could not be saved to the chosen file";
}

void PictureActions::failed(const QString &why)
{
    qCWarning(lcWorkstation).noquote() << "picture download failed:" << why;
    m_shell.setWaitCursor(false);
    m_shell.showNotice(QStringLiteral("图片下载失败"), kFailureShownMs);
}

} // namespace tarvo::workstation
