/*
 * Turns a payment document's details into a WHERE text over the contract list and a readable
 * description of it. A contract code decides alone; otherwise a payer INN of at least ten digits
 * is needed, and without either the condition is 0=1, which finds nothing. Values enter the SQL as
 * text and not as parameters, so strings bound for it first pass SearchINN, SearchDogNum or
 * AllDigits.
 */
#include "client/payments/PlatDogSearch.h"

namespace ormel::client::payments {

namespace {

// Takes only 0 to 9, while QChar::isDigit would also let the digits of other scripts through.
// Empty text does not count as a number.
bool AllDigits(const QString& AText)
{
    if (AText.isEmpty())
        return false;
    for (QChar c : AText)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

QString SearchINN(const QString& AINN)
{
    const QString t = AINN.trimmed();
    return AllDigits(t) ? t : QString();
}

// Each character gives exactly one character, so the pattern keeps the length of the trimmed
// number: 5'--x becomes 5_-_x. The quote and the second dash turn into wildcards, and the pattern
// still matches the number it came from.
QString SearchDogNum(const QString& ANumber)
{
    QString r;
    for (QChar c : ANumber.trimmed()) {
        const bool kept = c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('/')
            || c == QLatin1Char('.') || c == QChar(0x2116);
        // two dashes would open a comment: the second one matches any character
        const bool comment = c == QLatin1Char('-') && r.endsWith(QLatin1Char('-'));
        r += kept && !comment ? c : QLatin1Char('_');
    }
    return r;
}

void BuildPlatDogSearch(const TPlatDogSearch& A, QString& AWhere, QString& AText)
{
    AWhere.clear();
    AText.clear();
    const QString inn = SearchINN(A.INN);
    if (A.ArendaID != 0) {
        AWhere = QStringLiteral("M.ID=") + QString::number(A.ArendaID);
        AText = QStringLiteral("Код договора=") + QString::number(A.ArendaID);
    } else if (inn.size() >= 10) {
        const QString r = QString::number(A.Reestr);
        AWhere = QStringLiteral("IsNull(M.IsClosed,'N')<>'Y' And (");
        // Register 245 compares the contract's budget code for penalties, or the code's own ID
        // when that is null; the other registers compare the contract's register.
        if (A.Reestr == 245) {
            AWhere += QStringLiteral("/*КБК для пени*/ Exists(Select SpKBK.ID From SpKBK Where SpKBK.ID=M.SpKBK_ID And "
                                     "IsNull(SpKBK.SPKBK_ID_ForPenja, SpKBK.ID)  = ")
                + QString::number(A.KBKID) + QStringLiteral(") And ");
            AText += QStringLiteral("КБК по договору для пени='") + A.KBK + QStringLiteral("' и ");
        } else {
            AWhere += QStringLiteral("/*Реестр*/ dbo.GetUNPReestr(M.ID)=") + r + QStringLiteral(" And ");
            AText += QStringLiteral("Реестр платежей договора=") + r + QStringLiteral(" и ");
        }
        AWhere += QStringLiteral("/*ИНН*/ Exists (Select ArSubj.id from ArSubj Left Outer Join UrFiz On UrFiz.ID=ArSubj.Subj_ID "
                                 "Where ArSubj.Key_ID=M.Main_ID And INN Like '%")
            + inn + QStringLiteral("%'))");
        AText += QStringLiteral("ИНН=") + inn;
        if (const QString num = SearchDogNum(A.DogNum); !num.isEmpty()) {
            AWhere += QStringLiteral(" Or (/*Номер договора*/ M.DogNum  Like '%") + num + QStringLiteral("%')");
            // The description shows the number as given, while the condition holds the cleaned
            // one.
            AText += QStringLiteral(" или Номер договора содержит ") + A.DogNum.trimmed();
        }
        if (A.Reestr != 245 && A.KBKID != 0 && !A.KBK.trimmed().isEmpty() && !A.AnyKBK) {
            AWhere += QStringLiteral(" And (/*КБК*/ dbo.GetUNPReestr(M.ID)=") + r + QStringLiteral(" And M.SpKBK_ID = ")
                + QString::number(A.KBKID) + QLatin1Char(')');
            AText += QStringLiteral(" и КБК=") + A.KBK.trimmed();
        }
        // An OKATO that is not all digits drops this condition instead of failing the search.
        const QString okato = A.OKATO.trimmed();
        if (!A.AnyOKATO && AllDigits(okato)) {
            AWhere += QStringLiteral(" And (/*ОКТМО/ОКАТО*/ ");
            if (A.Reestr != 245)
                AWhere += QStringLiteral("dbo.GetUNPReestr(M.ID)=") + r + QStringLiteral(" And ");
            AWhere += QStringLiteral("(dbo.GetOKATOForDog(M.ID) = '") + okato
                + QStringLiteral("' Or dbo.GetOKTMOForDog(M.ID) = '") + okato + QStringLiteral("'))");
            AText += QStringLiteral(" и OKTMO/ОКАТО=") + okato;
        }
    } else {
        AWhere = QStringLiteral("0=1");
        AText = QStringLiteral("ИНН плательщика не определен. ВОСПОЛЬЗУЙТЕСЬ ФИЛЬТРОМ!");
    }
    // The outer brackets keep the Or inside together when a caller joins the text with And.
    if (!AWhere.isEmpty())
        AWhere = QLatin1Char('(') + AWhere + QLatin1Char(')');
    AText += QStringLiteral(",Не \"закрытые\"");
}

} // namespace ormel::client::payments
