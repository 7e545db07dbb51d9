#pragma once

#include <QSet>
#include <QString>

#include <functional>
#include <memory>

namespace tarvo::workstation {

class PictureFetcher;

// Keeps each product's icon where the player detail looks for it (the data folder's
// "Product/<code>/icon/icon.png"): fetched in the background from the product list, once per
// product and run, and only when the file is not there yet.
class ProductIcons {
public:
    // iconDir: the folder of a product's icon, by product code.
    ProductIcons(PictureFetcher &fetcher, std::function<QString(const QString &productCode)> iconDir);

    // The product list as the action centre hands it on (Base64 of a JSON array of products with
    // "productCode" and "icon").
    void productListArrived(const QString &productListBase64);

private:
    void store(const QString &productCode, const QByteArray &body);

    PictureFetcher &m_fetcher;
    std::function<QString(const QString &)> m_iconDir;
    QSet<QString> m_asked; // product codes fetched (or tried) in this run
    // Answers may come after this object is gone (the fetcher outlives it): they check this first.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace tarvo::workstation
