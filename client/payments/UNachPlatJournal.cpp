/*
 * Builds the SQL condition and matching caption that narrow the payment journal, and the note text
 * for a payment taken from it. Two fixed conditions come first; each optional one extends the
 * condition and the caption together.
 */
#include "client/payments/UNachPlatJournal.h"

#include "client/services/core/SqlFragments.h"

#include <QStringList>

namespace ormel::client::payments {

namespace {

// A value of spaces alone also ends up empty, so the note gets no line for it.
QString Text(const Variant& AValue)
{
    return AValue.IsEmptyOrNull() ? QString() : AValue.AsString().trimmed();
}

} // namespace

TPlatJournalFilter PlatJournalFilterForUNachPlat(const TPlatJournalFilterInput& AIn)
{
    // The query must name its tables M and np. A null np.PSumma counts as 0: a payment of 100 with
    // nothing distributed gives 100 > 0 and stays.
    QStringList where {QStringLiteral("/* normal state */ M.SpPlatState_ID = 1"),
        QStringLiteral("/* something to distribute */ (Coalesce(M.Summa, 0) - Coalesce(np.PSumma, 0)) > 0")};
    QString caption = QStringLiteral("Состояние=НОРМАЛЬНЫЙ,Сумма к распределению<>0");
    const QString inn = AIn.INN.trimmed();
    if (!inn.isEmpty()) {
        // a position, not a pattern: the INN's characters are never wildcards
        where << QStringLiteral("/* payer's INN */ strpos(Coalesce(M.INN, ''), %1) > 0").arg(services::SQLQuoted(inn));
        caption += QStringLiteral(", ИНН=") + inn;
    }
    if (AIn.LeaseCard && !AIn.AnyOKATO) {
        // Either code may match; blank ones are left out, and with both blank no condition is
        // added, since an empty In () is invalid SQL.
        QStringList codes;
        for (const QString& c : {AIn.OKTMO.trimmed(), AIn.OKATO.trimmed()})
            if (!c.isEmpty())
                codes << services::SQLQuoted(c);
        if (!codes.isEmpty()) {
            where << QStringLiteral("/* contract's territory */ M.OKATO In (%1)").arg(codes.join(QStringLiteral(", ")));
            caption += QStringLiteral(", ОКТМО/OKATO=") + AIn.OKTMO.trimmed() + QLatin1Char('/') + AIn.OKATO.trimmed();
        }
    }
    // AnyKBK lifts this condition only outside fines.
    if (AIn.KBKID != 0 && (AIn.Fines || !AIn.AnyKBK)) {
        where << QStringLiteral("/* budget code */ GetKBKID(M.KBK, Coalesce(M.DatePost, M.Dat)) = %1").arg(AIn.KBKID);
        caption += QStringLiteral(", КБК=") + AIn.KBKCode.trimmed();
    }
    return {where.join(QStringLiteral("\r\nAnd ")), caption};
}

QString PlatRowNote(const services::TPlatRec& ARec)
{
    QString note = Text(ARec.PlatNazn);
    if (const QString name = Text(ARec.Name); !name.isEmpty())
        note += QStringLiteral("\r\nПлательщик: ") + name;
    if (const QString prim = Text(ARec.Prim); !prim.isEmpty())
        note += QStringLiteral("\r\n") + QStringLiteral("Примечание: ") + prim;
    return note;
}

} // namespace ormel::client::payments
