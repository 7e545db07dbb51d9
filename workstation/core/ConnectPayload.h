#pragma once

#include "api/AgentRecord.h"

#include <QString>

namespace tarvo::workstation {

// The agent as the protocol page announces them to the real-time service: the writer text of the
// JSON object {username, uid, token, nickName, avatarUrl, companyId, clientVersion, onLineTime},
// the last two as numbers.
std::string connectPayloadJson(const api::AgentRecord &agent, int clientVersion, qint64 onLineTime);

} // namespace tarvo::workstation
