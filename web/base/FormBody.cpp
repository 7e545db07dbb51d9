/*
 * Joins fields as name=value pairs separated by '&'; for example {("a b","1")} gives a%20b=1, and
 * no fields give an empty body.
 */
#include "web/base/FormBody.h"

namespace tarvo::web {

QByteArray formBody(const FormFields &fields)
{
    QByteArray body;
    for (const auto &field : fields) {
        if (!body.isEmpty())
            body += '&';
        body += field.first.toUtf8().toPercentEncoding();
        body += '=';
        body += field.second.toUtf8().toPercentEncoding();
    }
    return body;
}

} // namespace tarvo::web
