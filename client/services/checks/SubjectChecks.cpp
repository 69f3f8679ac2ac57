/*
 * Runs the checks made on a subject before its data is saved or archived: it looks for duplicates
 * through server calls or SQL and puts the findings to the user. A result of true means the caller
 * may go on, and an empty value or an inactive dataset counts as nothing to object to. The OGRN
 * check over a list of codes goes through the single-value check, the document check ends in the
 * shared list dialog, and a refused archiving can open the window of active objects. Walks over a
 * caller's dataset are held by TDataSetWalk, which goes back to the starting row on every way out.
 */
#include "client/services/checks/SubjectChecks.h"

#include "client/foundation/DSUnit.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/TempDataSets.h"
#include "shared/CommonUnit.h"

namespace ormel::client::services {

namespace {

rpc::TAppServer& Server()
{
    return Services().AppServer();
}

// Adds to the hint instead of replacing it, so that a malformed number and a duplicate found for
// it are both shown, the second below the first.
void AppendHint(IValueEditor* AEditor, const QString& AText)
{
    const QString hint = AEditor->Hint();
    AEditor->SetHint(hint.isEmpty() ? AText : hint + QStringLiteral("\r\n") + AText);
}

// Strips the space character alone, as replace(x, ' ', '') does in the SQL of CheckPaspUnique.
// Both sides must be stripped alike or equal numbers would not match: "45 10" becomes "4510".
QString RemoveBlanks(const QString& AText)
{
    QString r = AText;
    r.remove(QLatin1Char(' '));
    return r;
}

} // namespace

// With an editor the findings go into its hint and colour and the result stays true, save for a
// duplicate in the same register when AAskOnDuplicate is off. Without an editor they become
// questions, and declining one gives false.
bool CheckUrFizINN(int ASubjID, int AReestrID, int ABaseID, IValueEditor* AEditor, bool AAskOnDuplicate, const Variant& AValue)
{
    const QString inn = AValue.AsString().trimmed();
    if (AEditor) {
        // The hint is cleared first because the colouring at the end takes any text in it for a
        // finding of this run.
        AEditor->SetHint(QString());
        // A read-only editor keeps its colour both here and at the end, though it still gets the
        // hint.
        if (!AEditor->ReadOnly())
            AEditor->SetColor(CheckSettings().EnableControlColor);
    }
    if (inn.isEmpty())
        return true;
    // A malformed number does not end the check: with an editor, or once the user agrees to
    // continue, the duplicate search still runs on it.
    if (!CheckINN(inn)) {
        const QString text = QStringLiteral("ИНН некорректен!");
        if (AEditor)
            AppendHint(AEditor, text);
        else if (!AskContinue(text))
            return false;
    }
    // Handed to the call to be filled; the message below reads them back.
    Variant id {int32_t(0)}, fullName {QString()}, reestr {int32_t(0)}, reestrName {QString()};
    const int r = Server()
                      .Call(QStringLiteral("CheckINN"), int32_t(ASubjID), int32_t(ABaseID), inn, id, fullName, reestr, reestrName)
                      .AsInteger();
    bool answer = true;
    if (r != 0) {
        const QString text = QStringLiteral("Данный ИНН в базе уже зарегистрирован!\r\nКод субъекта: ") + id.AsString()
            + QStringLiteral("\r\n") + QStringLiteral("Субъект: ") + fullName.AsString() + QStringLiteral("\r\n")
            + QStringLiteral("Реестр: ") + reestrName.AsString();
        // A refusal without a choice needs both conditions: asking is off and the holder sits in
        // the caller's own register. With AReestrID 5, a holder in register 5 is an error, while
        // one in register 7 leads to the hint or the question.
        if (!AAskOnDuplicate && reestr.AsInteger() == AReestrID) {
            ShowError(text);
            answer = false;
        } else if (AEditor)
            AppendHint(AEditor, text);
        else
            answer = AskContinue(text);
    }
    // The refusal above adds no hint, so a well-formed number refused there is not coloured here.
    if (AEditor && !AEditor->Hint().isEmpty() && !AEditor->ReadOnly())
        AEditor->SetColor(kWrongValueColor);
    return answer;
}

// Shared body of the two name checks: AMethod is the server method to call, and an answer of 0
// means no match. AFullName affects just the wording: the full-name question shows the code alone,
// the other shows the full name too. The user may override a match.
static bool CheckNameFamily(const char* AMethod, int ASubjID, int ABaseID, const Variant& AValue, bool AFullName)
{
    if (IsBlank(AValue) && (AValue.IsEmptyOrNull() || AValue.AsString().isEmpty()))
        return true;
    Variant id {int32_t(0)}, fullName {QString()};
    if (Server()
            .Call(QString::fromLatin1(AMethod), int32_t(ASubjID), int32_t(ABaseID), AValue.AsString(), id, fullName)
            .AsInteger()
        == 0)
        return true;
    if (AFullName)
        return AskContinue(
            QStringLiteral("Субъект с данным \"Полным наименованием\" в базе уже зарегистрирован!\r\nКОД субъекта: ")
            + id.AsString());
    return AskContinue(QStringLiteral("Субъект с данным наименованием в базе уже зарегистрирован!\r\nКОД субъекта: ")
        + id.AsString() + QStringLiteral("\r\n") + QStringLiteral("Полное наименование: ") + fullName.AsString());
}

bool CheckUrFizFullNameUnique(int ASubjID, int ABaseID, const Variant& AFullName)
{
    return CheckNameFamily("CheckUrFizFullName", ASubjID, ABaseID, AFullName, true);
}

bool CheckUrFizNameUnique(int ASubjID, int ABaseID, const Variant& AName)
{
    return CheckNameFamily("CheckUrFizName", ASubjID, ABaseID, AName, false);
}

// AAsk decides what a match means: a question the user may answer by going on, or an error message
// and false. An empty value passes without a server call.
bool CheckOGRNUnique(int ASubjID, int ABaseID, const Variant& AValue, bool AAsk)
{
    if (AValue.IsEmptyOrNull() || AValue.AsString().isEmpty())
        return true;
    Variant id {int32_t(0)}, fullName {QString()};
    if (Server()
            .Call(QStringLiteral("CheckOGRN"), int32_t(ASubjID), int32_t(ABaseID), AValue.AsString(), id, fullName)
            .AsInteger()
        == 0)
        return true;
    const QString text = QStringLiteral("Данный ОГРН (ОГРНИП) в базе уже зарегистрирован.\r\nКОД Объекта:      ") + id.AsString()
        + QStringLiteral("\r\n") + QStringLiteral("Наименование ЮФЛ: ") + fullName.AsString();
    if (AAsk)
        return AskContinue(text);
    ShowError(text);
    return false;
}

// Takes the rows whose code kind is OGRN or OGRNIP and hands their values to CheckOGRNUnique,
// stopping at the first one refused. With AAsk on, two duplicates accepted by the user mean two
// questions.
bool CheckSubjOGRNCodes(int ASubjID, int ABaseID, db::TDataSet* ACodes, bool AAsk)
{
    if (!ACodes || !ACodes->Active())
        return true;
    // Also switches the dataset's events back on when it goes out of scope, even if the loop
    // breaks off early.
    TDataSetWalk walk(ACodes);
    bool r = true;
    for (ACodes->First(); !ACodes->Eof(); ACodes->Next()) {
        const int kind = FieldInt(ACodes, QStringLiteral("SpCode_ID"));
        // The kind is recognised by its WorkName in upper case, so "ogrn" counts as well. Kind 0,
        // which FieldInt also gives for a null field, is not looked up and the row is passed over.
        const QString work
            = kind ? SprValue(QStringLiteral("SpCode"), kind, QStringLiteral("WorkName")).AsString().toUpper() : QString();
        if (work != QStringLiteral("OGRN") && work != QStringLiteral("OGRNIP"))
            continue;
        r = CheckOGRNUnique(ASubjID, ABaseID, FieldVal(ACodes, QStringLiteral("Val")), AAsk);
        if (!r)
            break;
    }
    return r;
}

// Looks for other Pasp rows with the same number and series, or the same date when the series is
// blank, and asks about each document that has matches. The first answer other than Yes ends the
// check with false.
bool CheckPaspUnique(db::TDataSet* APasp)
{
    if (!APasp || !APasp->Active() || APasp->IsEmpty())
        return true;
    // Posting comes before the test for changes, so that an edit still open is counted. A dataset
    // without changes is then let through with no query.
    client::PostDataSetWithDetails(APasp);
    if (!client::IsDataSetModified(APasp))
        return true;
    TDataSetWalk walk(APasp);
    for (APasp->First(); !APasp->Eof(); APasp->Next()) {
        const QString ser = RemoveBlanks(FieldStr(APasp, QStringLiteral("PaspSer")));
        const QString num = RemoveBlanks(FieldStr(APasp, QStringLiteral("PaspNum")));
        const Variant d = FieldVal(APasp, QStringLiteral("PaspDat"));
        // The same digits that to_char gives in the query below, so the two dates can be compared
        // as text.
        const QString dat = d.IsEmptyOrNull() ? QString() : d.AsDateTime().ToQDate().toString(QStringLiteral("yyyyMMdd"));
        // A number alone does not identify a document: without a series or a date beside it the
        // row is skipped.
        if (num.isEmpty() || (ser.isEmpty() && dat.isEmpty()))
            continue;
        // The condition on p.ID keeps the row from matching itself. Subjects with no base are
        // searched along with those of the current user's base.
        QString sql = QStringLiteral("select distinct p.Key_ID from Pasp p join UrFiz uf on uf.ID = p.Key_ID "
                                     "where p.ID <> :ID and replace(p.PaspNum, ' ', '') = :Num "
                                     "and (uf.SpBase_ID is null or uf.SpBase_ID = :Base) and ");
        TSQLParams params {{QStringLiteral("ID"), Variant(int32_t(FieldInt(APasp, QStringLiteral("ID"))))},
            {QStringLiteral("Num"), Variant(num)}, {QStringLiteral("Base"), Variant(int32_t(GetCurrentUserBaseID()))}};
        // The series wins over the date. Series "45 10" with number "123 456" is searched as 4510
        // and 123456 and its date is ignored; with a blank series the date takes its place.
        if (!ser.isEmpty()) {
            sql += QStringLiteral("replace(p.PaspSer, ' ', '') = :Ser");
            params.push_back({QStringLiteral("Ser"), Variant(ser)});
        } else {
            sql += QStringLiteral("to_char(p.PaspDat, 'YYYYMMDD') = :Dat");
            params.push_back({QStringLiteral("Dat"), Variant(dat)});
        }
        auto q = ReadRows(sql, params);
        if (q->IsEmpty())
            continue;
        // These are subject keys, not document keys: 7 and 9 give the list window the condition
        // m.ID in (7,9).
        QStringList ids;
        for (q->First(); !q->Eof(); q->Next())
            ids << q->Fields()[0]->AsString();
        const QString text = QStringLiteral("Удостоверение\r\n") + FieldStr(APasp, QStringLiteral("PaspType")) + QLatin1Char(' ')
            + FieldStr(APasp, QStringLiteral("PaspSer")) + QLatin1Char(' ') + FieldStr(APasp, QStringLiteral("PaspNum"))
            + QStringLiteral("\r\n") + QStringLiteral("присутствует в другой карточке физического лица (см. список)!")
            + QStringLiteral("\r\n\r\n") + QStringLiteral("Продолжить?");
        if (ShowMessageDlgWithObjList(text, QStringLiteral("m.ID in (") + ids.join(QLatin1Char(',')) + QLatin1Char(')'), true,
                QStringLiteral("Наименование"), QStringLiteral("Вид объекта"), QStringLiteral("Код объекта"))
            != 6)
            return false;
    }
    return true;
}

// Informs without blocking the caller: the missing items are gathered into one message, and
// contracts in states other than 2 and 21 are left alone.
void CheckDogMainSubjData(db::TDataSet* AContract)
{
    const int state = FieldInt(AContract, QStringLiteral("SpState_ID"));
    if (state != 2 && state != 21)
        return;
    const TCheckSettings& s = CheckSettings();
    const int subj = FieldInt(AContract, QStringLiteral("ArID"));
    QString list;
    // The lines are narrow literals with Cyrillic text, hence fromUtf8. The break goes before a
    // line, except the first, so the list has none at its end.
    auto add = [&list](const char* ALine) {
        if (!list.isEmpty())
            list += QStringLiteral("\r\n");
        list += QString::fromUtf8(ALine);
    };
    // The switch is tested first, so a check turned off costs no query. The INN is read from the
    // contract row itself; the other three items are looked up by the subject's ID.
    if (s.CheckFilledArSubjINN && FieldStr(AContract, QStringLiteral("INN")).trimmed().isEmpty())
        add("  - ИНН;");
    if (s.CheckFilledArSubjTel && !HasActualTel(subj))
        add("  - телефон;");
    if (s.CheckFilledArSubjSNILS && !HasSNILSIfRequired(subj))
        add("  - СНИЛС;");
    if (s.CheckFilledArSubjEMail && !HasEMail(subj))
        add("  - EMail;");
    if (list.isEmpty())
        return;
    // The last semicolon becomes a full stop: a list ending in "  - EMail;" now ends in "  -
    // EMail.".
    list.chop(1);
    list += QLatin1Char('.');
    ShowInfo(QStringLiteral("У основного субъекта договора \"") + FieldStr(AContract, QStringLiteral("ArName"))
        + QStringLiteral("\"\r\n") + QStringLiteral("не указаны следующие данные:") + QStringLiteral("\r\n") + list);
}

// A phone counts when its text is not blank and today lies within its period. Both end days are
// included and a null bound leaves that side open. The casts to date keep a time of day from
// cutting off the first day.
bool HasActualTel(int ASubjID)
{
    return SQLHasRecords(QStringLiteral("select 1 from Tel where Key_ID = :S and trim(coalesce(TelNum, '')) <> '' "
                                        "and (BegDat is null or BegDat::date <= current_date) "
                                        "and (EndDat is null or EndDat::date >= current_date)"),
        {{QStringLiteral("S"), Variant(int32_t(ASubjID))}});
}

// Answers false just for a subject of register 17 without a current SNILS. The left join keeps the
// subject's row when it has no such code, so that its register can still be read.
bool HasSNILSIfRequired(int ASubjID)
{
    auto q = ReadRows(QStringLiteral("select m.SpReestr_ID, c.Val as SNILS from UrFiz m left join Code c on c.ID = "
                                     "(select ID from Code where Key_ID = m.ID and SpCode_ID in (select ID from SpCode "
                                     "where WorkName iLike 'SNILS') and (BegDat is null or BegDat::date <= Now()::Date) "
                                     "and (EndDat is null or EndDat::date >= Now()::Date) order by ID limit 1) "
                                     "where m.ID = :S"),
        {{QStringLiteral("S"), Variant(int32_t(ASubjID))}});
    const bool blank = q->IsEmpty() || q->FieldByName(QStringLiteral("SNILS")).AsString().trimmed().isEmpty();
    // An unknown subject gets register 0 and therefore passes.
    const int reestr = q->IsEmpty() ? 0 : q->FieldByName(QStringLiteral("SpReestr_ID")).AsInteger();
    return !blank || reestr != 17;
}

bool HasEMail(int ASubjID)
{
    return !GetSQLStr(QStringLiteral("select EMail from UrFiz where ID = :S"), {{QStringLiteral("S"), Variant(int32_t(ASubjID))}})
                .trimmed()
                .isEmpty();
}

// Sends the server the subject's end date, or Null when it has none. An answer of 0 lets the
// archiving go on with no message.
bool CheckUrFizCanArchive(db::TDataSet* ASubj)
{
    if (!ASubj || !ASubj->Active() || ASubj->IsEmpty())
        return true;
    const Variant end = FieldVal(ASubj, QStringLiteral("EndDat"));
    Variant res {QString()};
    if (Server()
            .Call(QStringLiteral("CheckUrFizArh"), int32_t(FieldInt(ASubj, QStringLiteral("ID"))),
                end.IsEmptyOrNull() ? Variant::Null() : end, res)
            .AsInteger()
        == 0)
        return true;
    const QString head = QStringLiteral("Результат проверки возможности сдачи карточки в архив\r\n") + res.AsString()
        + QStringLiteral("\r\n\r\n");
    // Unless this constant reads Y the result is false, and the user is just offered the list of
    // objects. Button 1 is the one that opens it.
    if (ReadConstValue(QStringLiteral("CheckUrFizArh"), QStringLiteral("N"), true) != QStringLiteral("Y")) {
        if (AskButtons(head + QStringLiteral("Смена статуса на \"Архивный\" запрещена!") + QStringLiteral("\r\n\r\n")
                    + QStringLiteral("Показать список объектов?"),
                -3, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
            == 1)
            ShowActiveSubjObjects(ASubj);
        return false;
    }
    if (AskContinue(head + QStringLiteral("Прервать выполнение операции?")))
        return true;
    ShowActiveSubjObjects(ASubj);
    return false;
}

void ShowActiveSubjObjects(db::TDataSet* ASubj)
{
    // the day the subject leaves, or today while it has none
    const Variant end = FieldVal(ASubj, QStringLiteral("EndDat"));
    ShowUrFizActiveObjects(FieldInt(ASubj, QStringLiteral("ID")), end.IsEmptyOrNull() ? TDateTime::Today() : end.AsDateTime());
}

// Four selects joined into one gather the IDs, and the window then gets them as a plain condition
// on m.ID. The time of day in ADate is dropped, as the periods are compared by whole days.
void ShowUrFizActiveObjects(int ASubjID, const TDateTime& ADate)
{
    THourGlass hg;
    const TDateTime d = ADate.DateOf();
    const QString subj = QString::number(ASubjID);
    const QString D = SQLDate(d);
    // The end date is treated as the first day no longer covered: an EndDat on the 10th makes the
    // 9th the last day that matches. Null dates are replaced by far-off bounds, so an open period
    // still matches.
    const QString period
        = QStringLiteral(" between IsNull(o.BegDat,'19000101') and IsNull(DateAdd('day',-1,o.EndDat),'20790101')");
    // Contracts are measured by FactEndDat, with the same shift of one day.
    const QString dogPeriod
        = QStringLiteral(" between IsNull(m.BegDat,'19000101') and IsNull(DateAdd('day',-1,m.FactEndDat),'20790101')");
    const QString sql = QStringLiteral("select m.ID from Appart m, Owners o where o.SpOwner_ID=") + subj
        + QStringLiteral(" and o.SpOwnerType_ID=1 and o.Key_ID=m.ID and m.SpState_ID not in (3,4) and ") + D + period
        + QStringLiteral("\r\nunion all\r\nselect m.ID from Land m, Owners o where o.SpOwner_ID=") + subj
        + QStringLiteral(" and o.SpOwnerType_ID in (1,4) and o.Key_ID=m.ID and m.SpState_ID not in (3,4) and ") + D + period
        + QStringLiteral("\r\nunion all\r\nselect m.ID from Arenda m, ArSubj o where o.Subj_ID=") + subj
        + QStringLiteral(" and o.SpSubjType_ID=1 and o.Key_ID=m.ID and m.SpState_ID<>3 and m.SpArDogType_ID not in "
                         "(149,156,120,141,140,144,146,147,142,121,151) and ")
        + D + dogPeriod + QStringLiteral("\r\nunion all\r\nselect m.ID from LArenda m, ArSubj o where o.Subj_ID=") + subj
        + QStringLiteral(" and o.SpSubjType_ID=1 and o.Key_ID=M.ID and m.SpState_ID<>3 and ") + D + dogPeriod;
    auto q = ReadRows(sql);
    QString ids = GetFieldValueList(q.get(), QStringLiteral("ID"), QStringLiteral(","), false);
    // An empty pair of brackets after "in" would be a syntax error, while in (null) matches no
    // row, so the list simply comes up empty.
    if (ids.isEmpty())
        ids = QStringLiteral("null");
    OpenServiceWindow(QStringLiteral("TAllReestrSpisFrm"),
        {{"Caption",
             QStringLiteral("Список активных (на ") + DateText(d) + QStringLiteral("г.): объектов на балансе, договоров, ...")},
            {"WhereSQL", QStringLiteral("m.ID in (") + ids + QLatin1Char(')')}});
}

// Empty text passes, so the index is optional here; "12345" and "12 456" both bring the warning
// and false.
bool CheckPostIndex(const QString& AText)
{
    if (AText.isEmpty())
        return true;
    if (IsDigitsOnly(AText) && AText.size() == 6)
        return true;
    ShowWarning(QStringLiteral("Индекс должен состоять из 6-ти цифр!"));
    return false;
}

// True for empty text as well, so a caller that needs a certain length must test it, as
// CheckPostIndex does. The comparison accepts 0 to 9 alone, not the digits of other scripts that
// QChar::isDigit would take.
bool IsDigitsOnly(const QString& AText)
{
    for (QChar c : AText)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The caption parameters run from the third column to the first, so a call lists its headings from
// right to left.
int ShowMessageDlgWithObjList(const QString& AText, const QString& AWhere, bool AAsQuestion, const QString& ACaption3,
    const QString& ACaption2, const QString& ACaption1)
{
    // Differs from the Yes value, so a result the window leaves untouched reads as a refusal.
    int result = 0;
    OpenServiceWindow(QStringLiteral("TMessageDlgWithObjListFrm"),
        {{"MsgText", AText}, {"WhereSQL", AWhere}, {"IsDialog", AAsQuestion}, {"Col1Caption", ACaption1},
            {"Col2Caption", ACaption2}, {"Col3Caption", ACaption3}, {"WithAdr", false}},
        &result);
    return result;
}

} // namespace ormel::client::services
