/*
 * Readiness bookkeeping: a load counter discards answers about the shown document that a later
 * load has overtaken, and ready is reported once per document token.
 */
#include "web/base/PageReadiness.h"

namespace tarvo::web {

void PageReadiness::loadStarted()
{
    ++m_load;
    m_shown.clear();
}

void PageReadiness::pageReplaced()
{
    ++m_load;
    m_shown.clear();
    m_connected.clear();
    m_readyFor.clear();
}

quint64 PageReadiness::loadFinished()
{
    return m_load;
}

PageReadiness::Outcome PageReadiness::documentShown(quint64 load, const QString &token)
{
    if (load != m_load)
        return Outcome::Unchanged;
    m_shown = token;
    return readyIfShownAndConnected();
}

PageReadiness::Outcome PageReadiness::channelConnected(const QString &token)
{
    if (token.isEmpty())
        return Outcome::Unchanged;
    m_connected = token;
    return readyIfShownAndConnected();
}

PageReadiness::Outcome PageReadiness::readyIfShownAndConnected()
{
    // A document that stays after a refused navigation is shown again with the token already in
    // m_readyFor, so no second ready() is reported.
    if (!isReady() || m_readyFor == m_shown)
        return Outcome::Unchanged;
    m_readyFor = m_shown;
    return Outcome::BecameReady;
}

} // namespace tarvo::web
