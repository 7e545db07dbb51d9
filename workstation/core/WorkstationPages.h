#pragma once

namespace tarvo::web {
class PageSink;
}

namespace tarvo::workstation {

// The four pages of the main window as its controllers see them: where their page calls go.
struct WorkstationPages {
    web::PageSink *protocol = nullptr;     // the hidden page holding the real-time connection
    web::PageSink *userList = nullptr;     // the session list on the left
    web::PageSink *chat = nullptr;         // the conversation in the middle
    web::PageSink *actionCenter = nullptr; // player data, job orders and contacts on the right
};

} // namespace tarvo::workstation
