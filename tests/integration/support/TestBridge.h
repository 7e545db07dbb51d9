#pragma once

#include <QObject>
#include <QStringList>

// Stands in for a window's bridge object: records what the page reports.
class TestBridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QStringList reports;

public slots:
    void report(const QString &text) { reports << text; }
    QString echo(const QString &text) { return text; }
};
