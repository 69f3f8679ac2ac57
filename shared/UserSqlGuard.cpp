/*
 * Decides whether a query text may stand in for a reference query. UserSqlRefusalCode first
 * compares the two texts through KeepsQuerySkeleton, then looks for listed words in the
 * upper-cased text, and UserSqlRefusalText turns its code into the message. No state is kept
 * between calls.
 */
#include "shared/UserSqlGuard.h"

#include "shared/ShareKlientServerFunc.h"

namespace ormel::shared {

namespace {

// The two texts meet in one dialect: the client's was rewritten for PostgreSQL, the reference may not be.
QString Skeleton(QString AText, bool AFieldsFree)
{
    AText = ConvertDefaultSQLToPostgreSQL(AText);
    // A section is emptied in both texts, so whatever the two hold there compares equal. "Fields"
    // joins the list only with AFieldsFree, and a section the text lacks is left alone.
    for (const char* s : {"Top", "Limit", "Where", "Order By", "Fields"}) {
        if (!AFieldsFree && qstrcmp(s, "Fields") == 0)
            continue;
        const QString section = QString::fromLatin1(s);
        if (HasSQLSection(section, AText))
            SetSQLSection(section, QString(), AText);
    }
    AText.remove(QLatin1Char(' '));
    AText.remove(QLatin1Char('\r'));
    AText.remove(QLatin1Char('\n'));
    AText.remove(QLatin1Char('\t'));
    AText.remove(QChar(8));
    return AText.trimmed().toUpper();
}

} // namespace

bool KeepsQuerySkeleton(const QString& ASQL, const QString& AReference, bool AFieldsFree)
{
    try {
        return Skeleton(ASQL, AFieldsFree) == Skeleton(AReference, AFieldsFree);
    } catch (const std::exception&) {
        return false; // a section that cannot be read is no skeleton kept
    }
}

int UserSqlRefusalCode(const QString& ASQL, const QString& AReference)
{
    // An empty text passes with 0 before any comparison, whatever the reference is.
    if (ASQL.isEmpty())
        return 0;
    if (!KeepsQuerySkeleton(ASQL, AReference))
        return 1;
    const QString s = ASQL.toUpper();
    const qsizetype exec = s.indexOf(QLatin1String("EXEC"));
    if (exec >= 0) {
        const QString at = s.mid(exec);
        if (!at.startsWith(QLatin1String("EXECUTOR")) && !at.startsWith(QLatin1String("EXECUTIONDAT"))
            && !at.startsWith(QLatin1String("EXECUTIONTEXT")))
            return 11;
    }
    const qsizetype sp = s.indexOf(QLatin1String("SP_"));
    if (sp >= 0 && sp != s.indexOf(QLatin1String("SP_ID")))
        return 12;
    // The order of rows decides the code: a text with both INSERT and INTO gets 24, as INSERT is
    // looked up first.
    static const struct {
        const char* Word;
        int Code;
    } kWords[] = {{"TRUNCATE", 21}, {"DELETE", 22}, {"UPDATE", 23}, {"INSERT", 24}, {"INTO", 25}, {"DROP", 26}};
    for (const auto& w : kWords)
        if (s.contains(QLatin1String(w.Word)))
            return w.Code;
    return 0;
}

QString UserSqlRefusalText(int ACode)
{
    return QStringLiteral("Текст запроса некорректен.\r\nНарушен контур безопасности данных (Код %1)\r\nОперация "
                          "заблокирована\r\n\r\nОбратитесь к администратору")
        .arg(ACode);
}

} // namespace ormel::shared
