#pragma once
// The surnames the dataset benchmarks fill their name columns with (Cyrillic, Ё among them).
#include <QString>
#include <random>

namespace ormel::bench {

inline const QString kSurnames[]
    = {QStringLiteral("Иванов"), QStringLiteral("Петрова"), QStringLiteral("Сидоренко"), QStringLiteral("Ёлкин"),
        QStringLiteral("Егорова"), QStringLiteral("Жуков"), QStringLiteral("Яковлева"), QStringLiteral("Абрамов"),
        QStringLiteral("Щукина"), QStringLiteral("Эйхе"), QStringLiteral("Ким"), QStringLiteral("Мельникова"),
        QStringLiteral("Кузнецов"), QStringLiteral("Попова"), QStringLiteral("Соколов"), QStringLiteral("Лебедева")};

// A surname and a number, so that few rows share a name.
inline QString Surname(std::mt19937& rng)
{
    return kSurnames[rng() % 16] + QString::number(rng() % 100000);
}

} // namespace ormel::bench
