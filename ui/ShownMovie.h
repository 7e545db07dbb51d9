#pragma once

#include <QObject>

class QLabel;
class QMovie;

namespace tarvo::ui {

// Gives label the animated picture at path, playing only while the label is on screen: a spinner
// kept running behind a hidden label wakes the program dozens of times a second for nothing.
// Returns the movie (owned by the label).
QMovie *showMovieWhileShown(QLabel *label, const QString &path);

} // namespace tarvo::ui
