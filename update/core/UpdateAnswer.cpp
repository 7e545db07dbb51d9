/*
 * Reads the version check answer's JSON text into an UpdateAnswer.
 */
#include "update/core/UpdateAnswer.h"

#include "common/Json.h"

namespace tarvo::update {

std::optional<UpdateAnswer> UpdateAnswer::read(const QString &text)
{
    Json::Object object;
    // Text that does not parse gives no answer; the version check then logs it and ignores it.
    if (!object.parse(Json::utf8(text)))
        return std::nullopt;
    const Json::Object &data = object.get<Json::Object>("data");
    UpdateAnswer answer;
    answer.newer = Json::boolean(object, "result");
    // Only a value that reads as the text "1" makes the update forced.
    answer.forced = Json::text(data, "isMust") == QLatin1String("1");
    answer.updateUrl = Json::text(data, "updateUrl");
    return answer;
}

} // namespace tarvo::update
