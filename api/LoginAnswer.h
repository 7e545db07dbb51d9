#pragma once

#include "api/AgentRecord.h"
#include "common/Result.h"

#include <QByteArrayView>
#include <QMap>
#include <QString>

namespace tarvo::api {

// What an accepted login answer carries: the agent, where the real-time service listens, and the
// company's feature rights (code to value).
struct LoginAnswer {
    AgentRecord agent;
    QString socketHost;
    QString socketPort;
    QMap<QString, QString> featureRights;
};

// Reads the body of the login request's answer. A failure is either the service refusing the login
// ("result" false) or an answer that cannot be trusted: not a JSON object, or a "data" object that
// lacks a member, holds one of another kind, or holds Base64 that does not decode. The reason names
// the member at fault, never a value (the answer carries the agent's token).
Result<LoginAnswer> readLoginAnswer(QByteArrayView body);

// "mustPutOrder" and the like: the decimal number the text holds, 0 when it holds none.
int decimalOrZero(const QString &text);

} // namespace tarvo::api
