#pragma once
// For the seed writers: one file of the starting corpus, the fuzzer's selector byte first.
#include <QByteArray>
#include <QFile>
#include <QString>

inline void WriteSeed(const QString& dir, const QString& name, char selector, const QByteArray& data)
{
    QFile f(dir + QLatin1Char('/') + name);
    if (f.open(QIODevice::WriteOnly))
        f.write(QByteArray(1, selector) + data);
}
