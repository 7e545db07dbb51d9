#pragma once

#include <QString>

namespace tarvo::workstation {

// A player's latest messages (Base64 of a JSON array of history entries) made ready for the chat
// page: a picture that reached the history inline as PNG data is saved once per message under
// imageFolder and the entry's message becomes a picture tag that points at that file. A text that
// is not such an array comes back unchanged; a picture that cannot be decoded or saved leaves its
// message as it was.
QString prepareMessageList(const QString &messageListBase64, const QString &imageFolder);

} // namespace tarvo::workstation
