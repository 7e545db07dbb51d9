#pragma once

#include "web/base/ServiceAddress.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace tarvo::web {
class PageSink;
}

namespace tarvo::workstation {

class PictureFetcher;
class PictureShell;

// The chat page's picture menu: copy the full-size picture, save it as a JPEG file, or add it to
// the player's job order. The address comes from a page that shows outside HTML, so only pictures
// of the service are downloaded, and a failed download reaches neither clipboard nor disk.
class PictureActions : public QObject {
    Q_OBJECT
public:
    enum class Action {
        Copy,        // "1"
        JoinToOrder, // "2"
        SaveAs,      // "3"
    };

    static constexpr int kCopiedShownMs = 800;
    static constexpr int kFailureShownMs = 2000;

    PictureActions(PictureShell &shell, PictureFetcher &fetcher, web::PageSink *actionCenter,
                   const web::ServiceAddress &service, std::function<QString()> currentUid, QObject *parent = nullptr);

    // The address of the full-resolution picture.
    static QString hdAddress(const QString &address);
    // Whether the workstation downloads from this address.
    bool mayFetch(const QUrl &url) const;
    const QString &currentAddress() const { return m_address; }

public slots:
    void rightClickImage(const QString &address, const QString &type);
    void copyImage();
    void joinImageToOrder();
    void saveOther();

private:
    void copyFileEnd(const QByteArray &body);
    void saveFileEnd(const QByteArray &body);
    void failed(const QString &why);
    // Downloads the current picture; then runs with the body when it is a picture.
    void download(void (PictureActions::*then)(const QByteArray &));

    PictureShell &m_shell;
    PictureFetcher &m_fetcher;
    web::PageSink *m_actionCenter;
    web::ServiceAddress m_service;
    std::function<QString()> m_currentUid;
    QString m_address;
};

} // namespace tarvo::workstation
