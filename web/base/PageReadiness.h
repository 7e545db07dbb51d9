#pragma once

#include <QString>
#include <QtGlobal>

namespace tarvo::web {

// Decides when a hosted page may take page calls, from plain events, so that the rules hold
// without a browser. A document is ready when its load has ended and the document has opened the
// web channel and reported, naming itself with a token of its own.
//
// The events do not arrive in step: a document can report after a reload has already started (it
// is about to go), and a load end says nothing about which document it belongs to. So readiness
// is decided for the document the page shows: after every load end the host asks the page for the
// token of the document it shows, and only a report carrying that token counts. A document that
// stays after a navigation was refused (the engine reports a load that started and failed) is
// ready again at once, without a second ready(): its first calls were made already.
class PageReadiness {
public:
    enum class Outcome {
        Unchanged,
        BecameReady, // a document is ready for the first time: emit ready()
    };

    // A load of a new document began (a load, a reload, a navigation the page started).
    void loadStarted();
    // The page was replaced by another page: nothing reported by the old one counts.
    void pageReplaced();
    // A load ended, successfully or not. The host then asks the page which document it shows and
    // hands the answer to documentShown() with the number returned here.
    quint64 loadFinished();
    // The page's answer: the token of the document it shows after load `load` ended; empty when it
    // shows none of ours (an error page, a page without the shared page script). An answer that a
    // later load has overtaken is ignored.
    Outcome documentShown(quint64 load, const QString &token);
    // A document opened the channel and named itself. A report without a token names no document
    // and is ignored.
    Outcome channelConnected(const QString &token);

    bool isReady() const { return !m_shown.isEmpty() && m_shown == m_connected; }
    // The document that reported last: a request it made is answered only while it is still this one.
    const QString &connectedDocument() const { return m_connected; }

private:
    Outcome readyIfShownAndConnected();

    quint64 m_load = 0;
    QString m_shown;     // the document the page showed after the current load ended
    QString m_connected; // the document that reported last
    QString m_readyFor;  // the document ready() was reported for
};

} // namespace tarvo::web
