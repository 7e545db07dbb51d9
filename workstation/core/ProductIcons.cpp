/*
 * Downloads the icons named in a product list and keeps each one as a PNG in that product's
 * folder. productListArrived decodes the list and, for each entry, skips codes already in m_asked,
 * addresses that are not http or https, and products whose icon file already exists; it hands the
 * rest to the PictureFetcher. Each answer goes to store, which writes only bytes that decode as an
 * image. m_asked lasts as long as the object, so each code is fetched at most once, even when the
 * download failed.
 */
#include "workstation/core/ProductIcons.h"

#include "common/Base64.h"
#include "common/Json.h"
#include "workstation/core/Logging.h"
#include "workstation/core/PictureFetcher.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QUrl>

namespace tarvo::workstation {

namespace {
const QString kIconFile = QStringLiteral("icon.png");
} // namespace

ProductIcons::ProductIcons(PictureFetcher &fetcher, std::function<QString(const QString &)> iconDir)
    : m_fetcher(fetcher)
    , m_iconDir(std::move(iconDir))
{}

void ProductIcons::productListArrived(const QString &productListBase64)
{
    // The QString is turned into UTF-8 before Base64 decoding; a decode failure, or JSON that is
    // not an array, drops the whole list.
    const std::optional<std::string> text = base64DecodeString(Json::utf8(productListBase64));
    Json::Array products;
    if (!text || !products.parse(*text)) {
        qCWarning(lcWorkstation) << "the product list is not a Base64 JSON array; no product icon fetched";
        return;
    }
    for (const Json::Value &entry : products) {
        // Entries that are not objects, and objects without a productCode, are skipped silently.
        if (!entry.is<Json::Object>())
            continue;
        const Json::Object &product = entry.get<Json::Object>();
        const QString code = Json::text(product, "productCode");
        const QUrl address(Json::text(product, "icon"));
        if (code.isEmpty() || m_asked.contains(code))
            continue;
        // A relative or malformed address, or any other scheme such as file, is not fetched. The
        // code is also not added to m_asked, so a later list giving it a valid address can still
        // start a fetch.
        if (!address.isValid() ||
            (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https")))
            continue; // no icon of its own: the default picture stays
        // An icon already on disk counts as asked, so later lists do not check the file again.
        if (QFileInfo::exists(QDir(m_iconDir(code)).filePath(kIconFile))) {
            m_asked.insert(code);
            continue;
        }
        // The code is marked before the answer arrives, so a list that arrives during the download
        // does not start a second fetch for the same code.
        m_asked.insert(code);
        // The callback holds only a weak_ptr to m_alive. Once this object is destroyed its
        // shared_ptr goes too, the weak copy expires, and the callback returns without using this.
        m_fetcher.fetch(address, [this, alive = std::weak_ptr<bool>(m_alive), code](const Result<QByteArray> &body) {
            if (alive.expired())
                return;
            if (!body) {
                qCWarning(lcWorkstation).noquote()
                    << "the icon of product" << code << "was not fetched -" << body.error();
                return;
            }
            store(code, *body);
        });
    }
}

void ProductIcons::store(const QString &productCode, const QByteArray &body)
{
    // Stored as PNG whatever the server sent, so the name tells the truth; anything that is not a
    // picture is not stored at all.
    const QImage picture = QImage::fromData(body);
    if (picture.isNull()) {
        qCWarning(lcWorkstation).noquote() << "the icon of product" << productCode << "is not a picture; not stored";
        return;
    }
    const QString dir = m_iconDir(productCode);
    QSaveFile file(QDir(dir).filePath(kIconFile));
    // mkpath creates any missing folders. QSaveFile writes to a temporary file and replaces
    // icon.png only on commit, so a failed save leaves an earlier file as it was.
    if (!QDir().mkpath(dir) || !file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit())
        qCWarning(lcWorkstation).noquote() << "the icon of product" << productCode << "could not be stored in" << dir;
}

} // namespace tarvo::workstation
