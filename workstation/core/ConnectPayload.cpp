/*
 * Writes the JSON text that announces the agent to the real-time service. It holds six fields
 * copied from the agent record, then the client version and the online time. The online time is
 * widened to long long before it is stored.
 */
#include "workstation/core/ConnectPayload.h"

#include "common/Json.h"

namespace tarvo::workstation {

std::string connectPayloadJson(const api::AgentRecord &agent, int clientVersion, qint64 onLineTime)
{
    Json::Object payload;
    payload.set("username", Json::Value(agent.username));
    payload.set("uid", Json::Value(agent.uid));
    payload.set("token", Json::Value(agent.token));
    payload.set("nickName", Json::Value(agent.nickName));
    payload.set("avatarUrl", Json::Value(agent.avatarUrl));
    payload.set("companyId", Json::Value(agent.companyId));
    payload.set("clientVersion", Json::Value(clientVersion));
    payload.set("onLineTime", Json::Value(static_cast<long long>(onLineTime)));
    return payload.write();
}

} // namespace tarvo::workstation
