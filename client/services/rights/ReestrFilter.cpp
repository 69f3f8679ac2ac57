/*
 * Builds a register list's query text from its conditions and opens the list with it.
 * ApplyRegisterFilter turns a register number into a menu item whose condition comes from
 * RegisterSystemConditions. ApplyReestrMenuFilter then adds the view rights, the user's base and
 * the closed rows, either to the text a filter window returns or to a text it starts from
 * directly. AddWhereToSQL writes a condition into the query's Where section. ClearRegisterFilter
 * and ClearReestrMenuFilter run the same path without a window. The caption handed back tells the
 * user what limits the list.
 */
#include "client/services/rights/ReestrFilter.h"

#include "client/foundation/DSUnit.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/CardServices.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/Registers.h"
#include "client/services/rights/UserSqlSafety.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "shared/ShareKlientServerFunc.h"
#include "ui/OrmelGrid.h"

#include <QCoreApplication>
#include <QDialog>
#include <map>

#include <QLabel>
#include <QRegularExpression>
#include <QSet>

namespace ormel::client::services {

namespace {

// The register field of the item's and the rights' conditions named on the list's main table M: the
// register queries join other tables that have a field of the same name.
QString OnMainTable(QString ACondition, const QString& AField)
{
    if (AField.isEmpty())
        return ACondition;
    // The look-behind skips a name that already has a table before it or is the tail of a longer
    // word: with SpReestr_ID, "SpReestr_ID=16 and A.SpReestr_ID=2" becomes "M.SpReestr_ID=16 and
    // A.SpReestr_ID=2". Running it on its own result changes nothing.
    const QRegularExpression bare(
        QStringLiteral("(?<![.\\w])(%1)\\b").arg(QRegularExpression::escape(AField)), QRegularExpression::CaseInsensitiveOption);
    return ACondition.replace(bare, QStringLiteral("M.\\1"));
}

} // namespace

const char* const kUserFilterHeaderText = "/* ===========  ПАРАМЕТРЫ ФИЛЬТРАЦИИ ============ */";
const char* const kSystemFilterHeaderText = "/* ===========  СИСТЕМНЫЕ ПАРАМЕТРЫ ФИЛЬТРАЦИИ ============ */";
const char* const kDeclinedFilterText = "Отказ от фильтрации";

QString FilterWindowClass(int AQueryKind)
{
    static const std::map<int, const char*> kWindows = {{1, "TAppartLandFilterFrm"}, {2, "TAppartFilterFrm"},
        {3, "TLandFilterFrm"}, {4, "TUrFizFilterFrm"}, {5, "TArendaFilterFrm"}, {6, "TArendaFilterFrm"}, {7, "TArendaFilterFrm"},
        {8, "TLArendaFilterFrm"}, {9, "TLArendaFilterFrm"}, {10, "TUppJournalFilterFrm"}, {11, "TIskReestrFilterFrm"},
        {12, "TCMCFilterFrm"}, {13, "TzkMainFilterFrm"}, {14, "TBuildFilterFrm"}, {15, "TTransferGNGFilterFrm"},
        {16, "TIskMeetingFilterFrm"}, {17, "TDocsAcPropertyFilterFrm"}, {18, "TRegRosreestrFilterFrm"},
        {20, "TUINJournalFilterFrm"}, {21, "TUIPJournalFilterFrm"}, {22, "TUPlatOperFilterFrm"}, {23, "TkrPlatOperFilterFrm"},
        {24, "TkrFixOperFilterFrm"}, {25, "TkrppJournalFilterFrm"}, {30, "TLArendaFilterFrm"}};
    auto it = kWindows.find(AQueryKind);
    return it == kWindows.end() ? QString() : QString::fromLatin1(it->second);
}

// Mode 0 joins the condition to the existing section with AND, mode 2 replaces the section,
// another mode joins with OR. With "a=1" in the section, mode 0 and "b=2" give "a=1 AND b=2". The
// parts are joined as they stand, so a condition with an OR at its top level needs its own
// parentheses. An empty condition without a header leaves the text untouched, except in mode 2,
// which empties the section.
void AddWhereToSQL(QString ACondition, QString& ASQL, int AMode, const QString& AHeader)
{
    const QString crlf = QStringLiteral("\r\n");
    // A connective left at either end is dropped, since the join below writes its own: "AND a=1
    // AND" becomes "a=1".
    ACondition = ACondition.trimmed();
    if (ACondition.endsWith(QLatin1String(" AND"), Qt::CaseInsensitive))
        ACondition.chop(4);
    if (ACondition.endsWith(QLatin1String(" OR"), Qt::CaseInsensitive))
        ACondition.chop(3);
    if (ACondition.startsWith(QLatin1String("AND "), Qt::CaseInsensitive))
        ACondition.remove(0, 4);
    if (ACondition.startsWith(QLatin1String("OR "), Qt::CaseInsensitive))
        ACondition.remove(0, 3);
    // the guard that keeps a list from reading before it is filtered goes with the first condition
    static const QRegularExpression fetchGuard(QStringLiteral("/\\*Begin_FetchOptimize\\*/.*?/\\*End_FetchOptimize\\*/"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    if (!ACondition.isEmpty() || !AHeader.isEmpty())
        ASQL.remove(fetchGuard);
    const QString section = shared::GetSQLSection(QStringLiteral("Where"), ASQL).trimmed();
    if (AMode == 2) {
        if (!ACondition.isEmpty() && !AHeader.isEmpty())
            ACondition = AHeader + crlf + ACondition;
    } else if (!ACondition.isEmpty()) {
        if (!AHeader.isEmpty())
            ACondition = AHeader + crlf + ACondition;
        if (!section.isEmpty())
            ACondition = section + crlf + (AMode == 0 ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) + ACondition;
    } else {
        if (AHeader.isEmpty())
            return;
        ACondition = section.isEmpty() ? AHeader : section + crlf + AHeader;
    }
    // A section that would hold nothing but the header is emptied; line breaks do not count in the
    // comparison.
    auto flat = [](QString t) { return t.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).trimmed(); };
    if (!AHeader.isEmpty() && flat(ACondition) == flat(AHeader))
        ACondition.clear();
    // the register queries write the keyword before the section's markers, others inside them
    const QString begin = QStringLiteral("/*Begin_Where*/"), end = QStringLiteral("/*End_Where*/");
    const qsizetype b = ASQL.indexOf(begin, 0, Qt::CaseInsensitive);
    const qsizetype e = b < 0 ? -1 : ASQL.indexOf(end, b + begin.size(), Qt::CaseInsensitive);
    // Without both markers the placing is left to SetSQLSection. Past this point the text between
    // them is replaced whole; old conditions that are to stay are already in ACondition.
    if (e < 0) {
        shared::SetSQLSection(QStringLiteral("Where"), ACondition, ASQL);
        return;
    }
    static const QRegularExpression keywordBefore(QStringLiteral("\\bwhere\\s*$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression keywordInside(QStringLiteral("^\\s*where\\b"), QRegularExpression::CaseInsensitiveOption);
    // Three layouts are told apart. With the keyword before the markers the body goes in bare,
    // with a clause already open before them it starts with And, and otherwise it gets its own
    // Where unless it has one. For "b=2" the section becomes "b=2", " And b=2" or "Where b=2".
    const bool outside = keywordBefore.match(ASQL.left(b)).hasMatch();
    // "Where 1 = 1 /*Begin_Where*/": the clause is open before the markers, the section continues it
    const bool continued = !outside && WhereClauseOpenAt(ASQL, b);
    QString body = ACondition;
    // a header alone is a comment, no condition: it takes no keyword of its own
    static const QRegularExpression comments(
        QStringLiteral("/\\*.*?\\*/|--[^\\n]*"), QRegularExpression::DotMatchesEverythingOption);
    const bool hasCondition = !QString(body).remove(comments).trimmed().isEmpty();
    static const QRegularExpression leadingAnd(QStringLiteral("^\\s*and\\b"), QRegularExpression::CaseInsensitiveOption);
    if (hasCondition && continued)
        body = QStringLiteral(" And ") + body.remove(leadingAnd).trimmed();
    else if (hasCondition && !outside && !keywordInside.match(body).hasMatch())
        body = QStringLiteral("Where ") + body;
    if (outside && !hasCondition) // the keyword before the markers needs a condition after it
        body = body.isEmpty() ? QStringLiteral("0=0") : body + crlf + QStringLiteral("0=0");
    ASQL = ASQL.left(b + begin.size()) + body + QLatin1Char(' ') + ASQL.mid(e);
}

namespace {

// The windows StoreFilter keeps between their uses, one per query kind. They go when the program quits, while
// the application still stands; a window left then is never freed, since freeing a window after the
// application has gone crashes at exit.
std::map<int, std::unique_ptr<IServiceWindow>>& KeptFilterWindows()
{
    // Made once, at the first call. At quit the handler empties the map but the map object stays
    // allocated, so no destructor of it runs at static teardown.
    static auto* kept = [] {
        auto* m = new std::map<int, std::unique_ptr<IServiceWindow>>;
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [m] { m->clear(); });
        return m;
    }();
    return *kept;
}

struct TWindowAnswer {
    bool Shown = false, Ok = false;
    IFilterWindow::TResult Result;
};

// Shows the kind's filter window modally and hands back its answer. The default answer, neither
// shown nor accepted, covers a kind without a registered window, a widget that is no IFilterWindow
// and a failed initialisation. A window made here ends with the function unless StoreFilter keeps
// it.
TWindowAnswer RunFilterWindow(
    const TReestrMenuItem& AItem, const QString& ACurrentText, int ASubjFilterKind, bool ARecreate, int ASubReestrID)
{
    TWindowAnswer a;
    const bool shortSubject = AItem.SpQueryName_ID == 4 && ASubjFilterKind == 2;
    const QString cls = shortSubject ? QStringLiteral("TUrFizFilter2Frm") : FilterWindowClass(AItem.SpQueryName_ID);
    if (cls.isEmpty() || !IsServiceWindowRegistered(cls))
        return a;
    const bool keep = GlobalInfo().ClientConfig.StoreFilter;
    // The short subject search has the key -4, so its window and the full one of kind 4 are kept
    // side by side. The reference holds when other entries are added, since a std::map does not
    // move its elements.
    std::unique_ptr<IServiceWindow>& kept = KeptFilterWindows()[shortSubject ? -4 : AItem.SpQueryName_ID];
    if (shortSubject && ARecreate)
        kept.reset();
    std::unique_ptr<IServiceWindow> made;
    IServiceWindow* w = keep ? kept.get() : nullptr;
    // the queue window learns the queue kind of a register opened for one kind, and hides the kind
    const bool queue = AItem.SpQueryName_ID == 12 && IsServiceWindowRegistered(cls, QStringLiteral("InitKind"));
    const QString entry = queue ? QStringLiteral("InitKind") : QString();
    if (!w) {
        made = CreateServiceWindow(cls, entry);
        w = made.get();
    }
    auto* filter = dynamic_cast<IFilterWindow*>(w->Widget());
    if (!filter)
        return a;
    if (!shortSubject) { // the short search stands on no register item
        THourGlass wait;
        const TWindowArgs args = queue ? TWindowArgs {{"RM", int(AItem.ID)}, {"KindID", ASubReestrID}, {"CanHideReestr", true}}
                                       : TWindowArgs {{"RM", int(AItem.ID)}};
        // A kept window is initialised again at each use, as the item may differ from that of its
        // last showing.
        if (!InitServiceWindow(*w, cls, entry, args))
            return a;
    }
    filter->SetListText(ACurrentText);
    if (shortSubject)
        filter->SetAskingCard(SubjectAskingCard());
    a.Shown = true;
    a.Ok = w->ShowModal() == QDialog::Accepted;
    // The result is read while the window still stands: one that is not kept is destroyed on
    // return.
    if (a.Ok)
        a.Result = filter->FilterResult();
    // A window is kept only after it has been shown, so one that failed to initialise is not
    // reused.
    if (keep && made)
        kept = std::move(made);
    return a;
}

int TopLimit(const QString& AText)
{
    bool ok = false;
    const int n = AText.trimmed().toInt(&ok);
    return ok ? n : 0;
}

void JoinCaption(QString& ACaption, const QString& APart)
{
    if (APart.isEmpty())
        return;
    ACaption = ACaption.isEmpty() ? APart : ACaption + QStringLiteral(";  ") + APart;
}

// The list's current text: its own, else the system query of the item's kind (a list of kind 26 holds its
// item's own text from its first opening).
QString GetReestrItemSQLText(db::TDataSet* ADataSet, const TReestrMenuItem& AItem)
{
    const QString own = GetDataSetSQL(ADataSet);
    if (!own.trimmed().isEmpty() || AItem.SpQueryName_ID == 26)
        return own;
    return GetSysQuery(AItem.SpQueryName_ID).EtalonSQL;
}

// The condition that hides the closed rows of a list whose rows have IsClosed, on the main version (MainM)
// where the list's text joins it; empty for a list without the field, whose rows are never closed. The
// fields of a list not opened yet are those of its system query's model.
QString ClosedRowsCondition(db::TDataSet& ADataSet, int AQueryKind, const QString& ASQL)
{
    bool has = ADataSet.FindField(QStringLiteral("IsClosed")) != nullptr;
    // A list that has fields is judged by them alone; the model is asked just when there are none.
    // A model that cannot be had counts as lacking IsClosed, so no condition is added.
    if (!has && ADataSet.Fields().Count() == 0) {
        try {
            const db::TClientDataSet* model = GetSysQuery(AQueryKind).EtalonCDS;
            has = model && model->FindField(QStringLiteral("IsClosed")) != nullptr;
        } catch (const std::exception&) {
            has = false;
        }
    }
    if (!has)
        return {};
    // In both forms Coalesce counts a null mark as not closed; comparing null with 'Y' directly
    // would drop the row.
    static const QRegularExpression mainVersion(QStringLiteral("\\bMainM\\b"), QRegularExpression::CaseInsensitiveOption);
    return mainVersion.match(ASQL).hasMatch() ? QStringLiteral("Coalesce(MainM.IsClosed,'N')<>'Y'")
                                              : QStringLiteral("Coalesce(M.IsClosed,'N')<>'Y'");
}

const char* const kClosedRowsCaption = "Не \"закрытые\"";

// The list's query parameter Parent: 1 while it shows the children of one parent.
// The payment journals of a department that keeps them per base show the user's base and the rows of none.
QString UserBaseJournalCondition(db::TDataSet& ADataSet)
{
    if (!SystemConsts().Flag(QStringLiteral("Use_UppJournal_SpBase_ID")) || !ADataSet.FindField(QStringLiteral("SpUNPReestr_ID"))
        || !ADataSet.FindField(QStringLiteral("SpBase_ID")))
        return {};
    // The text has an OR at its top level, so it needs parentheses when joined to others, as
    // AddWhereAndCaption and RegisterSystemConditions put them. For base 3 it reads "M.SpBase_ID
    // is null or M.SpBase_ID = 3".
    return QStringLiteral("M.SpBase_ID is null or M.SpBase_ID = %1").arg(GetCurrentUserBaseID());
}

// False for a dataset that is no TClientDataSet, for one without the parameter and for a null
// value. The 0 and 2 that ApplyReestrMenuFilter writes into the same parameter also read as no.
bool ShowsChildren(db::TDataSet& ADataSet)
{
    if (auto* cds = dynamic_cast<db::TClientDataSet*>(&ADataSet))
        if (db::TParam* p = cds->Params().FindParam(QStringLiteral("Parent")))
            return !p->Value().IsEmptyOrNull() && p->Value().AsInteger() == 1;
    return false;
}

} // namespace

// Takes one of two routes. The window route asks the user and returns true even when the opening
// fails, with AFilterText empty; the direct route adds the conditions without asking and returns
// false when the list does not open. False with a text means the view right was refused and the
// text is the mark; false without one covers the rest, such as a cancelled window over an open
// list. Errors outside the try blocks reach the caller.
bool ApplyReestrMenuFilter(
    const TReestrMenuItem* AItem, db::TDataSet* ADataSet, QString& AFilterText, const TReestrFilterOptions& AOptions)
{
    AFilterText.clear();
    if (!AItem || !ADataSet)
        return false;
    QString viewFilter, mark;
    if (!GetReestrItemViewRights(AItem, true, viewFilter, mark)) {
        AFilterText = mark;
        return false;
    }
    const int kind = AItem->SpQueryName_ID;
    QString field;
    try {
        field = GetSysQuerySpReestrFieldName(kind).trimmed();
    } catch (const std::exception&) {
        // a kind without its own field: the conditions as they are
    }
    // kinds 26 and 27 have no window: they read their own text as a direct call does; a program built
    // without the filter windows reads the list as a direct call too
    const QString windowClass = FilterWindowClass(kind);
    // The window is asked only when the caller brings neither a condition nor a caption of its
    // own. The Clear functions rely on this by passing "Нет".
    const bool windowCall = AOptions.WithWindow && AOptions.WhereSQL.isEmpty() && AOptions.NewFilterStr.isEmpty() && kind != 26
        && kind != 27 && (windowClass.isEmpty() || IsServiceWindowRegistered(windowClass));
    QString sql;
    if (windowCall) {
        // Noted before anything changes: cancelling leaves an open list as it was, while a closed
        // one is still opened without rows, and after a failed opening only a list that was open
        // is restored.
        const bool wasOpen = ADataSet->Active();
        QString current;
        try {
            current = GetReestrItemSQLText(ADataSet, *AItem);
        } catch (const std::exception& e) {
            ShowWarning(QString::fromUtf8(e.what()));
            return false;
        }
        const TWindowAnswer a
            = RunFilterWindow(*AItem, current, AOptions.SubjFilterKind, AOptions.RecreateSubjFilter, AOptions.SubReestrID);
        QString caption;
        int limit = 0;
        bool ok = a.Ok;
        bool showClosed = AOptions.ShowClosed;
        if (ok) {
            sql = a.Result.FilterSQL;
            // An accepted window without a filter text gets "Нет", so the caption is empty only
            // when no window was accepted. The test for a cancelled first opening depends on this.
            caption = a.Result.FilterStr.isEmpty() ? QStringLiteral("Нет") : a.Result.FilterStr;
            limit = TopLimit(a.Result.TopText);
            // The window can hide closed rows but not show them against the caller: the option and
            // the window's 1 must both hold. A negative value leaves the option as it is.
            if (a.Result.ShowClosed >= 0)
                showClosed = showClosed && a.Result.ShowClosed == 1;
        }
        if (!wasOpen && sql.isEmpty() && caption.isEmpty()) {
            // cancelled before the list was ever shown: the list opens without rows
            sql = current;
            SetSQLOrderBy(QString(), sql);
            AddWhereToSQL(QStringLiteral("0=1"), sql, 0, QString());
            caption = QString::fromUtf8(kDeclinedFilterText);
            ok = !sql.isEmpty();
        } else if (ok && !CheckUserSqlSafety(sql, kind)) {
            ok = false;
        }
        if (!ok)
            return false;
        // Parent is set to 2 with sub-objects and to 0 without, before ShowsChildren reads it
        // further down, so an answer here also ends the one-parent view. A negative value leaves
        // the parameter alone.
        if (a.Ok && a.Result.WithSubObj >= 0) {
            if (a.Result.WithSubObj == 1 && a.Result.SubObjBoth)
                ShowInfo(QStringLiteral("В режиме отображения подобъектов возможно отображение одной и той же информации как в "
                                        "строке объекта, так и в строке его подобъекта!\r\nЭто может привести к дублированию "
                                        "информации при использовании агрегатных функций (например: Сумма) в строке итогов "
                                        "таблицы."));
            // the list's own rows and, with the choice, its sub-objects that pass the condition
            if (auto* cds = dynamic_cast<db::TClientDataSet*>(ADataSet))
                if (cds->Params().FindParam(QStringLiteral("Parent")))
                    SetDataSetParam(ADataSet, QStringLiteral("Parent"), Variant(int32_t(a.Result.WithSubObj == 1 ? 2 : 0)));
        }
        sql = ApplyTopRecordsLimit(sql, limit);
        if (!AOptions.KeepOrder)
            SetSQLOrderBy(QString(), sql);
        // the system conditions: the item's own, the user's restriction unless one parent's children show
        QString system;
        // Conditions gather in system and their captions in caption, so the user sees what limits
        // the list beyond the chosen filter. The result can read "Нет;  ОГРАНИЧЕНИЯ ПРОСМОТРА!!!;
        // Не "закрытые";  Первые 100".
        AddWhereAndCaption(OnMainTable(AItem->FilterSQL, field), QString(), system, caption);
        AddWhereAndCaption(UserBaseJournalCondition(*ADataSet), QString(), system, caption);
        AddWhereAndCaption(ShowsChildren(*ADataSet) ? QString() : OnMainTable(viewFilter, field), mark, system, caption);
        if (!showClosed)
            if (const QString closed = ClosedRowsCondition(*ADataSet, kind, sql); !closed.isEmpty())
                AddWhereAndCaption(closed, QString::fromUtf8(kClosedRowsCaption), system, caption);
        if (limit > 0)
            JoinCaption(caption, QStringLiteral("Первые %1").arg(limit));
        const QString before = GetDataSetSQL(ADataSet);
        try {
            THourGlass wait;
            if (!system.isEmpty())
                AddWhereToSQL(system, sql, 0, QString::fromUtf8(kSystemFilterHeaderText));
            SetDataSetSQL(ADataSet, sql);
            // A failure reported by the result is turned into an exception, so both kinds of
            // failure meet in the one catch, which restores the text saved in before.
            if (!RefreshDataSet(ADataSet, false, kind, AOptions.View, false, 0))
                throw EOrmelError(QStringLiteral("Список не открыт"));
        } catch (const std::exception& e) {
            ShowWarning(QStringLiteral("Ошибка установки фильтра!\r\n") + QString::fromUtf8(e.what()));
            AFilterText.clear();
            try {
                ADataSet->Close();
                if (wasOpen) {
                    SetDataSetSQL(ADataSet, before);
                    RefreshDataSet(ADataSet, false);
                }
            } catch (const std::exception&) {
                // the warning is shown; the list stays closed
            }
            return true; // the caller tells the failure by the empty text
        }
        AFilterText = caption;
        return true;
    }
    try {
        // Starting from the kind's standard text leaves the conditions of an earlier filter
        // behind; kind 26 and OnDataSetSQL build on the dataset's own text instead.
        sql = kind == 26 || AOptions.OnDataSetSQL ? GetDataSetSQLText(ADataSet) : GetSysQuery(kind).EtalonSQL;
    } catch (const std::exception& e) {
        ShowWarning(QString::fromUtf8(e.what()));
        return false;
    }
    // only the configuration's condition, the rights' restriction (ids), the closed rows and the caller's
    // code-made text
    const QString closed = AOptions.ShowClosed ? QString() : ClosedRowsCondition(*ADataSet, kind, sql);
    for (const QString& c : {OnMainTable(AItem->FilterSQL, field), UserBaseJournalCondition(*ADataSet),
             OnMainTable(viewFilter, field), closed, AOptions.WhereSQL})
        if (!c.trimmed().isEmpty())
            sql = AddWhereToSQL(c, sql);
    if (!AOptions.KeepOrder)
        SetSQLOrderBy(QString(), sql);
    SetDataSetSQL(ADataSet, sql);
    if (!RefreshDataSet(ADataSet, false, kind, AOptions.View, false, 0))
        return false;
    // The mark goes before the caller's caption, as in "ОГРАНИЧЕНИЯ ПРОСМОТРА!!! Нет". With no
    // mark, caption or closed-row condition the text is empty on success too, so on this route the
    // result tells a failure and the text does not.
    AFilterText = AOptions.NewFilterStr;
    if (!mark.isEmpty())
        AFilterText = AFilterText.isEmpty() ? mark : mark + QLatin1Char(' ') + AFilterText;
    if (!closed.isEmpty())
        JoinCaption(AFilterText, QString::fromUtf8(kClosedRowsCaption));
    return true;
}

bool ApplyRegisterFilter(int AReestrID, db::TDataSet* ADataSet, const QString& ACondition, QString& AFilterText)
{
    TReestrFilterOptions options;
    options.WhereSQL = ACondition;
    return ApplyRegisterFilter(AReestrID, ADataSet, AFilterText, options);
}

bool ApplyRegisterFilter(int AReestrID, db::TDataSet* ADataSet, QString& AFilterText, const TReestrFilterOptions& AOptions)
{
    AFilterText.clear();
    if (!ADataSet)
        return false;
    TReestrMenuItem item;
    GetReestrItemByReestrID(AReestrID, QString(), item);
    static const QRegularExpression leadingAnd(QStringLiteral("^\\s*and\\s+"), QRegularExpression::CaseInsensitiveOption);
    // The conditions open with a connective, as in " and M.SpReestr_ID=16", which cannot stand
    // first inside the parentheses added later. They are built before kind 4 is changed to 85
    // below, since kind 85 would get no single-register condition.
    item.FilterSQL = RegisterSystemConditions(AReestrID, AOptions.SubReestrID, item.SpQueryName_ID, *ADataSet).remove(leadingAnd);
    // the subjects' list reads its own system query; its register condition is that of the subjects
    if (item.SpQueryName_ID == 4 && !AOptions.WithWindow)
        item.SpQueryName_ID = 85;
    return ApplyReestrMenuFilter(&item, ADataSet, AFilterText, AOptions);
}

// Register 0 and a null dataset leave both list and caption as they were. What the user chose
// goes, but the register's conditions, the view rights and the hiding of closed rows still apply.
void ClearRegisterFilter(
    db::TDataSet* ADataSet, int AReestrID, int ASubReestrID, ui::TOrmelGridDBTableView* AView, QString& AFilterText)
{
    if (AReestrID == 0 || !ADataSet)
        return;
    try {
        TReestrFilterOptions options;
        options.View = AView;
        options.SubReestrID = ASubReestrID;
        options.NewFilterStr = QStringLiteral("Нет");
        options.ShowClosed = false;
        if (!ApplyRegisterFilter(AReestrID, ADataSet, AFilterText, options))
            AFilterText = QStringLiteral("ОШИБКА!");
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка снятия фильтра!\r\n") + QString::fromUtf8(e.what()));
        AFilterText = QStringLiteral("ОШИБКА!");
    }
}

namespace {

// The composite registers and the registers they stand for.
const std::map<int, std::vector<int>>& CompositeReestrs()
{
    // Each key here is also in kNotSingle of RegisterSystemConditions. One missing there could get
    // both M.SpReestr_ID=29 and M.SpReestr_ID in (16,17,18), which no row meets.
    static const std::map<int, std::vector<int>> lists = {{29, {16, 17, 18}}, {35, {1, 21, 2}}, {36, {6, 61, 10, 7, 9, 4, 3}},
        {71, {1, 21, 61}}, {80, {1, 2, 6, 3, 10, 4, 21, 61, 28, 23, 7}}, {88, {8, 78, 38, 48}},
        {103, {20, 6, 10, 7, 9, 4, 3, 61, 1, 21, 2, 28, 23}}, {104, {12, 24, 8, 39, 40, 37, 42, 33, 34, 48, 38}},
        {107, {37, 42, 33, 34, 48}}};
    return lists;
}

// Asks whether the register number is itself an ID in the contract-type book. The search runs with
// the book's filter off, so a type the filter hides is still found. A book that cannot be read
// counts as no.
bool IsTypeOf(const char* ABook, int AReestrID)
{
    try {
        db::TDataSet& types = Services().RefBook(QString::fromLatin1(ABook));
        if (!types.Active())
            types.Open();
        const QString filter = types.Filter();
        const bool filtered = types.Filtered();
        types.SetFiltered(false);
        const bool found
            = types.Lookup(QStringLiteral("ID"), Variant(int32_t(AReestrID)), QStringLiteral("ID")).IsNull() == false;
        types.SetFilter(filter);
        types.SetFiltered(filtered);
        return found;
    } catch (const std::exception&) {
        return false;
    }
}

// The contract-type condition of a contract register: its own type, or the types that belong to it.
QString ContractTypeCondition(int AReestrID, bool ALand, db::TDataSet& ADataSet)
{
    const QString column = ALand ? QStringLiteral("Coalesce(M.SpLArDogType_ID,MainM.SpLArDogType_ID)")
                                 : QStringLiteral("Coalesce(M.SpArDogType_ID,MainM.SpArDogType_ID)");
    // A register 115 found in the book gives the column "=115"; one not found gets the list from
    // GetDogTypeFilter, or no condition when that is empty.
    if (IsTypeOf(ALand ? "SpLArDogTypeCDS" : "SpArDogTypeCDS", AReestrID))
        return QStringLiteral(" And ") + column + QLatin1Char('=') + QString::number(AReestrID);
    const QString types = GetDogTypeFilter(&ADataSet, AReestrID, true);
    return types.isEmpty() ? QString() : QStringLiteral(" And ") + types;
}

} // namespace

// Collects the register's conditions as SQL text on M. Each piece brings its own leading And, so
// pieces are simply appended and the caller strips the first. Which ones apply hangs on the query
// kind, the register and the sub-register, where 0 means none. Register 35 of kind 1 gets " And
// M.SpReestr_ID in (1,21,2)".
QString RegisterSystemConditions(int AReestrID, int ASubReestrID, int AQueryKind, db::TDataSet& ADataSet)
{
    static const QSet<int> kNotSingle = {29, 35, 36, 71, 80, 81, 82, 85, 88, 103, 104, 106, 107, 240};
    const QString id = QString::number(AReestrID), sub = QString::number(ASubReestrID);
    const bool payments = ADataSet.FindField(QStringLiteral("SpUNPReestr_ID")) != nullptr;
    QString w;
    if (((AQueryKind >= 1 && AQueryKind <= 4) || AQueryKind == 10) && !kNotSingle.contains(AReestrID))
        w += (payments ? QStringLiteral(" and M.SpUNPReestr_ID=") : QStringLiteral(" and M.SpReestr_ID=")) + id;
    if (const QString base = UserBaseJournalCondition(ADataSet); !base.isEmpty())
        w += QStringLiteral(" And (") + base + QLatin1Char(')');
    // Register 90 is not narrowed within kind 13, nor is 100 within kind 25 below.
    if (AQueryKind == 13 && AReestrID != 90)
        w += QStringLiteral(" And M.zkSpReestr_ID = ") + id;
    if (auto it = CompositeReestrs().find(AReestrID); it != CompositeReestrs().end()) {
        QStringList ids;
        for (int r : it->second)
            ids << QString::number(r);
        w += QStringLiteral(" And M.SpReestr_ID in (") + ids.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    if (AQueryKind == 12 && ASubReestrID != 0)
        w += QStringLiteral(" And M.SpCMCKind_ID = ") + sub;
    if (AQueryKind == 25 && AReestrID != 100)
        w += QStringLiteral(" And M.krSpReestr_ID = ") + id;
    // Sub-register 240 stands for all payment registers and so adds no condition.
    if (AReestrID == 241 && ASubReestrID != 0 && ASubReestrID != 240)
        w += QStringLiteral(" And M.SpUNPReestr_ID = ") + sub;
    if ((AReestrID == 91 || AReestrID == 92) && ASubReestrID != 0)
        w += QStringLiteral(" And M.krSpReestr_ID = ") + sub;
    // Registers 176 and 177 skip the type condition here and for the land kinds; 176 gets its own
    // at the end, all but type 127.
    if ((AQueryKind == 5 || AQueryKind == 6) && AReestrID != 176 && AReestrID != 177)
        w += ContractTypeCondition(AReestrID, false, ADataSet);
    if ((AQueryKind == 8 || AQueryKind == 9) && AReestrID != 176 && AReestrID != 177)
        w += ContractTypeCondition(AReestrID, true, ADataSet);
    if (AReestrID == 176)
        w += QStringLiteral(" And Coalesce(M.SpArDogType_ID,MainM.SpArDogType_ID) <> 127");
    return w;
}

// Gives the contract types that belong with a register, either as an SQL condition on M and MainM
// (AAsList) or as a filter on ID such as "(ID=5) or (ID=6)". A type belongs when it has the
// register's query kind or lies under the same item, sArenda or sOForm. No type and any error give
// an empty text, which ContractTypeCondition takes as no restriction.
QString GetDogTypeFilter(db::TDataSet* ADataSet, int AReestrID, bool AAsList)
{
    try {
        int reestr = AReestrID;
        const int kind = GetReestrQueryNameID(AReestrID);
        const int table = GetQueryTableNameID(kind);
        // On an open list the current row's register replaces the one asked, except for table
        // kinds 4 and 5. The query kind stays that of AReestrID.
        if (table != 4 && table != 5 && ADataSet && ADataSet->Active() && !ADataSet->IsEmpty())
            if (const db::TField* f = ADataSet->FindField(QStringLiteral("SpReestr_ID")))
                reestr = f->AsInteger();
        const bool land = ADataSet && ADataSet->FindField(QStringLiteral("SpLArDogType_ID"));
        db::TDataSet& types = Services().RefBook(land ? QStringLiteral("SpLArDogTypeCDS") : QStringLiteral("SpArDogTypeCDS"));
        if (!types.Active())
            types.Open();
        const QString filter = types.Filter();
        const bool filtered = types.Filtered();
        // The loop has to see the types the book's own filter hides; that filter is put back
        // before the text is built.
        types.SetFiltered(false);
        // a department without one of the two items has no types in it
        const auto inItem = [](int AReestr, const char* AWorkName) {
            try {
                return IsReestrInItem(AReestr, QString::fromLatin1(AWorkName));
            } catch (const std::exception&) {
                return false;
            }
        };
        std::vector<int> ids;
        const bool arenda = inItem(reestr, "sArenda"), oform = inItem(reestr, "sOForm");
        for (types.First(); !types.Eof(); types.Next()) {
            const int type = types.FieldByName(QStringLiteral("ID")).AsInteger();
            // Kinds 6, 7, 8, 9 and 30 alone match by kind; a register of another kind, 5 for one,
            // finds its types only through the two items.
            const bool sameKind
                = (kind == 6 || kind == 7 || kind == 8 || kind == 9 || kind == 30) && GetReestrQueryNameID(type) == kind;
            if (sameKind || (arenda && inItem(type, "sArenda")) || (oform && inItem(type, "sOForm")))
                ids.push_back(type);
        }
        types.SetFilter(filter);
        types.SetFiltered(filtered);
        if (ids.empty())
            return {};
        QStringList parts;
        for (int t : ids)
            parts << (AAsList ? QString::number(t) : QStringLiteral("(ID=%1)").arg(t));
        if (!AAsList)
            return parts.join(QStringLiteral(" or "));
        return (land ? QStringLiteral("(Coalesce(M.SpLArDogType_ID,MainM.SpLArDogType_ID) in (")
                     : QStringLiteral("(Coalesce(M.SpArDogType_ID,MainM.SpArDogType_ID) in ("))
            + parts.join(QLatin1Char(',')) + QStringLiteral("))");
    } catch (const std::exception&) {
        return {};
    }
}

// Each condition gets its own parentheses, so an or stays inside them: "a=1" and then "b=2 or c=3"
// give "(a=1) and (b=2 or c=3)". The caption part is added even when the condition is blank.
void AddWhereAndCaption(const QString& ACondition, const QString& ACaptionPart, QString& AWhere, QString& ACaption)
{
    if (!ACondition.trimmed().isEmpty())
        AWhere += (AWhere.isEmpty() ? QString() : QStringLiteral(" and ")) + QLatin1Char('(') + ACondition.trimmed()
            + QLatin1Char(')');
    JoinCaption(ACaption, ACaptionPart);
}

// Does for a menu item, with its own condition, what ClearRegisterFilter does for a register
// number. A null item or a refused view right also ends as "ОШИБКА!", which replaces the mark.
void ClearReestrMenuFilter(
    db::TDataSet* ADataSet, const TReestrMenuItem* AItem, ui::TOrmelGridDBTableView* AView, QString& AFilterText)
{
    if (!ADataSet)
        return;
    try {
        TReestrFilterOptions options;
        options.View = AView;
        options.NewFilterStr = QStringLiteral("Нет");
        options.ShowClosed = false;
        if (!ApplyReestrMenuFilter(AItem, ADataSet, AFilterText, options))
            AFilterText = QStringLiteral("ОШИБКА!");
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка снятия фильтра!\r\n") + QString::fromUtf8(e.what()));
        AFilterText = QStringLiteral("ОШИБКА!");
    }
}

// Drops the filter set on the dataset itself; the query text stays. The ID is read before the
// filter goes, because switching it off can move the cursor, and the row is found again by it.
void ClearDataSetFilter(db::TDataSet* ADataSet)
{
    if (!ADataSet)
        return;
    const db::TField* idField = ADataSet->Active() ? ADataSet->FindField(QStringLiteral("ID")) : nullptr;
    const Variant id = idField && !ADataSet->IsEmpty() ? idField->Value() : Variant::Null();
    // Keeps bound controls from following the moves. Each call must be matched by EnableControls,
    // which is why the catch makes it before throwing on.
    ADataSet->DisableControls();
    try {
        ADataSet->SetFiltered(false);
        ADataSet->SetFilter(QString());
        if (!id.IsNull())
            ADataSet->Locate(QStringLiteral("ID"), id);
    } catch (...) {
        ADataSet->EnableControls();
        throw;
    }
    ADataSet->EnableControls();
}

void ShowFilterStatus(QLabel* APanel, const QString& AText)
{
    if (APanel)
        APanel->setText(AText.isEmpty() ? QStringLiteral("Фильтр: НЕТ") : QStringLiteral("Фильтр: ") + AText);
}

} // namespace ormel::client::services
