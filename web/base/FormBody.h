#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace tarvo::web {

// The body of an application/x-www-form-urlencoded POST: fields in the given order, names and
// values as percent-encoded UTF-8 (a blank is "%20", which every form decoder reads as a blank).
using FormFields = QList<QPair<QString, QString>>;

QByteArray formBody(const FormFields &fields);

} // namespace tarvo::web
