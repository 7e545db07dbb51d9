#pragma once

#include <QString>

#include <optional>

namespace tarvo::update {

// The back end's answer to the version check, as far as the workstation reads it. The answer's
// text itself travels on unchanged (the prompt page reads the rest).
struct UpdateAnswer {
    bool newer = false;  // "result": a newer build exists
    bool forced = false; // "data.isMust" is "1": the agent may not go on without it
    QString updateUrl;   // "data.updateUrl": the patch archive, handed to the updater

    // Empty when the text is not a JSON object. Members are read leniently: a "result" sent as
    // "1" or an "isMust" sent as the number 1 mean what the page shows them to mean.
    static std::optional<UpdateAnswer> read(const QString &text);
};

} // namespace tarvo::update
