#pragma once
// The system queries of the register lists and the datasets made for them: a working copy of the
// registered reference dataset on a provider of its own (the server's, which keeps to the user's view
// rights; the constant DirectReestr no longer takes a register past it).
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(2, "rights");

#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/rights/ReestrMenu.h"

#include <memory>

namespace ormel::client::services {

// Registers the reference dataset of a system query (a query kind of SpQueryNameCDS) once for the
// run; an error is shown ("Ошибка регистрации системного запроса с кодом ...") and the code stays
// unregistered.
void RegisterSysQuery(int ACode, db::TClientDataSet* ADataSet, const QString& AStorageName = {});
// The reference dataset of the registered system query; raises for a kind not registered.
db::TClientDataSet* GetSysQueryDataSet(int ACode);
void FreeSysQueries();

// A new, unopened dataset for the system query; errors read "Ошибка выполнения операции (function
// GetNewReestrDataSet)!" and the cause on the next line.
std::unique_ptr<db::TDataSet> GetNewReestrDataSet(int ACode);

// The condition joined to the WHERE part of a register's query text: before its end marker when the
// text has the markers (the grid's fetch-all-rows guard dropped), else after the text's own WHERE or
// as a new one; a bare "Select * From T" gets the alias M the conditions name.
QString AddWhereToSQL(const QString& ACondition, const QString& ASQL);

// The dataset reopened on the text with the condition joined to its WHERE part.
void OpenWithCondition(TOrmelClientDataSet& ADataSet, const QString& ASQL, const QString& ACondition);

// An opened working copy (in the clone mode) holding the record with that ID, positioned on it: for
// contracts, objects, land and subjects the record's whole contract or object family when the list
// does not show the record itself. The register is asked from the server when no item is given.
// Raises "Вид карточки не поддерживается!" for a kind no card opens.
std::unique_ptr<TOrmelClientDataSet> CreateDataSetForObject(int AObjectID, const TReestrMenuItem* AItem, int AMode);
// The record's row as the card openers and the rights checks pass it.
std::unique_ptr<TOrmelClientDataSet> CreateObjectRowDataSet(int AObjectID, const TReestrMenuItem* AItem, int AMode);

// The object card (TCardFrm) adding a land plot for an object of the outside GIS.
void OpenObjectCardForGISObject(int AGISObjectID);

// The card's own register and the top-level registers of its kind (2, 3 or 4) the user may view and
// edit in.
void GetCardReestrIDList(db::TDataSet* ACard, TReestrIDList& AList);

// "(ID = n) or (ID = m)"; empty for no register.
void GetReestrIDListFilter(db::TDataSet* ACard, QString& AFilter);

} // namespace ormel::client::services
