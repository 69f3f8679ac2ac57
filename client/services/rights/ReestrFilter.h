#pragma once
// The register lists' filter as the services use it: a list opened on its system query with the
// register's own condition, the user's view restriction and the caller's WHERE text; the grid-fetch
// rewrite that leaves the columns a view hides empty; the client filter of a dataset removed keeping
// its row; and the filter text of a status panel.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(2, "rights");

#include "client/services/data/GridSql.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"

#include <QString>

class QWidget;

class QLabel;

namespace ormel::ui {
class TOrmelGridDBTableView;
}

namespace ormel::client::services {

struct TReestrFilterOptions {
    QString WhereSQL; // the caller's condition; empty: none
    QString NewFilterStr; // its readable text
    bool OnDataSetSQL = false; // the condition joins the dataset's own text, not the system query's
    ui::TOrmelGridDBTableView* View = nullptr;
    // The register's filter window (by the item's query kind) gives the condition. A kind without a window
    // (other than 26 and 27, which read their own text) leaves an open list as it is and opens a closed
    // one without rows, as a declined window does.
    bool WithWindow = false;
    // Closed rows (MainM.IsClosed 'Y') shown; false hides them with the caption part Не "закрытые". A
    // contract window shows them only when its "Включая "закрытые"" is ticked as well. A list without
    // the field IsClosed never hides them.
    bool ShowClosed = true;
    int SubjFilterKind = 1; // 2: the subjects' short search window instead of their full filter window
    bool RecreateSubjFilter = false; // the short search window kept from an earlier use is made anew
    bool KeepOrder = true; // false empties the text's Order By
    int SubReestrID = 0; // of a register known by its ID: the queue kind, payment or capital-repair register
};

// What the dispatcher asks of a filter window besides its Init (the register-tree item's ID, "RM").
class IFilterWindow {
public:
    virtual ~IFilterWindow() = default;
    // The list's current text, whose user condition becomes the window's previous filter.
    virtual void SetListText(const QString& AText) = 0;
    struct TResult {
        QString FilterSQL; // the register's query with the new condition in its Where section
        QString FilterStr; // the readable phrase
        QString FinalWhereFilterSQL;
        QString TopText; // the record limit as typed; empty: none
        // The object windows: "Отображать подобъекты" (1 ticked, 0 not; -1 a window without the choice) and
        // whether the search ran "в объектах и подобъектах".
        int WithSubObj = -1;
        bool SubObjBoth = false;
        QString WhereFilterSQL; // the window's own new condition over its row M, before the merge
        // The contract windows: "Включая "закрытые"" (1 ticked, 0 not; -1 a window without the choice).
        int ShowClosed = -1;
    };
    virtual TResult FilterResult() const = 0;
    // As a picker of another window's special conditions: no free SQL; AFullClear: cleared fully first.
    virtual void PrepareAsPicker(bool AFullClear = false) { (void)AFullClear; }
    // The card that asks for a row (the short subject search hands its address to a new subject); none.
    virtual void SetAskingCard(QWidget* ACard) { (void)ACard; }
};

// The class of the filter window of a query kind; empty for a kind that has none.
QString FilterWindowClass(int AQueryKind);
// The headers of the user's and the system's parts of a filtered list's Where section.
extern const char* const kUserFilterHeaderText;
extern const char* const kSystemFilterHeaderText;
// The filter text of a list whose filter window was declined before it was ever shown.
extern const char* const kDeclinedFilterText;
// The condition put into the Where section of the text (mode 0 AND, 1 OR, 2 replace), under its
// header when one is given; a header alone is no condition.
void AddWhereToSQL(QString ACondition, QString& ASQL, int AMode, const QString& AHeader);

// Opens the register's dataset on the system query of the item's kind (kind 26 and OnDataSetSQL: the
// dataset's own text) with the item's condition, the user's view restriction and the caller's; the
// filter text is the caller's readable text, led by the restriction's mark. False when the user may
// not view the list or the open failed (both shown).
// WithWindow: the window's text, checked by CheckUserSqlSafety, with the system conditions (the item's,
// the restriction) under their header and the record limit; the filter text the window's phrase ("Нет"
// for none) and "Первые N". Cancelling the window of a list never opened opens it without rows
// ("Отказ от фильтрации"); of an open list it changes nothing and answers false, as a refused text.
bool ApplyReestrMenuFilter(
    const TReestrMenuItem* AItem, db::TDataSet* ADataSet, QString& AFilterText, const TReestrFilterOptions& AOptions = {});
// A register's dataset opened through the filter of its item (the subjects on system query 85) with
// the condition; "1=0" opens it without rows.
bool ApplyRegisterFilter(int AReestrID, db::TDataSet* ADataSet, const QString& ACondition, QString& AFilterText);
// A list or journal known by its register ID, filtered as ApplyReestrMenuFilter filters an item, with the
// register's own conditions (RegisterSystemConditions) in place of the item's.
bool ApplyRegisterFilter(int AReestrID, db::TDataSet* ADataSet, QString& AFilterText, const TReestrFilterOptions& AOptions);
// The list of the register again on its system query without the user's conditions and without closed
// rows; AFilterText "Нет" with the system conditions' parts, "ОШИБКА!" when that failed.
void ClearRegisterFilter(
    db::TDataSet* ADataSet, int AReestrID, int ASubReestrID, ui::TOrmelGridDBTableView* AView, QString& AFilterText);
// The conditions a register known by its ID adds to its list, each led by " and ": the register itself
// (object, subject and payment lists), a composite register's members, the sub-register of the queue,
// payment-operation and capital-repair journals, the contract types of a contract register.
QString RegisterSystemConditions(int AReestrID, int ASubReestrID, int AQueryKind, db::TDataSet& ADataSet);
// The contract types that belong to a contract register: AAsList one condition over the list's row
// ("(Coalesce(M.SpArDogType_ID,MainM.SpArDogType_ID) in (...))"), else "(ID=n) or ..." over the types'
// book. Empty when none or on an error.
QString GetDogTypeFilter(db::TDataSet* ADataSet, int AReestrID, bool AAsList);
// A non-blank condition joined to AWhere as "(condition)" with " and ", a caption part to ACaption with ";  ".
void AddWhereAndCaption(const QString& ACondition, const QString& ACaptionPart, QString& AWhere, QString& ACaption);
// The list again on its system query without the caller's conditions and without closed rows; AFilterText
// "Нет" with the system conditions' parts, "ОШИБКА!" when that failed (shown as "Ошибка снятия фильтра!"
// and the cause).
void ClearReestrMenuFilter(
    db::TDataSet* ADataSet, const TReestrMenuItem* AItem, ui::TOrmelGridDBTableView* AView, QString& AFilterText);
// The client filter off, the current record kept (found again by its ID).
void ClearDataSetFilter(db::TDataSet* ADataSet);
// "Фильтр: НЕТ" for no text, else "Фильтр: " + the text.
void ShowFilterStatus(QLabel* APanel, const QString& AText);

} // namespace ormel::client::services
