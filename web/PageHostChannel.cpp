/*
 * Each slot that a page calls over the web channel re-emits its arguments unchanged as a signal,
 * so the host handles page requests through ordinary connections.
 */
#include "web/PageHostChannel.h"

namespace tarvo::web {

void PageHostChannel::ready(const QString &documentToken)
{
    emit pageReady(documentToken);
}

void PageHostChannel::post(int requestId, const QString &path, const QString &fieldsJson, int timeoutMs)
{
    emit postRequested(requestId, path, fieldsJson, timeoutMs);
}

void PageHostChannel::translate(int requestId, const QString &text, const QString &to, int timeoutMs)
{
    emit translateRequested(requestId, text, to, timeoutMs);
}

} // namespace tarvo::web
