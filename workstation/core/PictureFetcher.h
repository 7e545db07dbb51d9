#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

namespace tarvo::workstation {

// Downloads one picture: the body of a successful answer, or why there is none.
class PictureFetcher {
public:
    using Done = std::function<void(const Result<QByteArray> &body)>;
    virtual ~PictureFetcher() = default;
    // done runs later, once.
    virtual void fetch(const QUrl &url, Done done) = 0;
};

// Over HTTP, with a time-out and a size limit: a stalled or endless answer ends as a failure.
class HttpPictureFetcher : public QObject, public PictureFetcher {
public:
    static constexpr int kTimeoutMs = 30000;
    static constexpr qint64 kMaxBytes = 20 * 1024 * 1024;

    explicit HttpPictureFetcher(QObject *parent = nullptr);
    void fetch(const QUrl &url, Done done) override;

private:
    QNetworkAccessManager *m_network;
};

} // namespace tarvo::workstation
