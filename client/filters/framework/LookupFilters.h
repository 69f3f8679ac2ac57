#pragma once
// The client filters that narrow a reference list to the rows an editor may offer for the record being
// edited: not deleted, of the user's base, allowed for the register (the list's register marks), of the
// register's payments register, of the record's contract type, of the coefficient's level, the document
// directions and owner types the user has the right to use; the value the record already holds stays
// visible. And the address lists by town, settlement or area.
#include "client/services/rights/ReestrMenu.h"

#include <QString>
#include <functional>

namespace ormel::db {
class TDataSet;
}
namespace ormel::ui {
class TOrmelDBLookupComboBox;
class TOrmelDBTreeListCombo;
class TOrmelLookupComboBox;
class TLookupCombo;
} // namespace ormel::ui

namespace ormel::client::filters {

// "(SpBase_ID Is Null Or SpBase_ID=" + the user's base + ")".
QString UserBaseCondition();

struct TLookupFilterArgs {
    db::TDataSet* Owner = nullptr; // the record being edited
    const services::TReestrMenuItem* Item = nullptr;
    int ReestrID = 0; // 0: the owner's register
    int Ur = 0; // the coefficient level
    int UNPReestr = 0;
    QString BaseFilter; // the text to start from
    QString KeepVisible; // ORed to the result
    // the card's mode and its rights-per-record flag, for the lists whose rows carry rights of their own
    int Mode = 1;
    bool AdmWithSp = false;
};

// The list's filter text for the record; with AApply it is set on the list (only when it differs), a
// closed list opened; without, the list's filter is removed. Never raises: an error leaves the text
// reached so far.
QString BuildLookupFilter(db::TDataSet* AList, const TLookupFilterArgs& AArgs, bool AApply);
// Runs AFill over the shared book narrowed as above, then gives the book its own filter back, so that a
// window filling its lists once narrows them without narrowing the book for every other window.
void WithLookupFilter(db::TDataSet& AList, const TLookupFilterArgs& AArgs, const std::function<void()>& AFill);
// The editors' lists narrowed as above. The data-aware lookups keep the value the record holds visible;
// those that filter their own drop-down leave the shared list whole for every other window.
void SetLookupFilter(ui::TOrmelDBLookupComboBox* AEditor, TLookupFilterArgs AArgs);
void SetCxLookupFilter(ui::TOrmelDBLookupComboBox* AEditor, TLookupFilterArgs AArgs);
void SetLookupComboFilter(ui::TOrmelLookupComboBox* AEditor, const TLookupFilterArgs& AArgs);
void SetCxLookupComboFilter(ui::TOrmelLookupComboBox* AEditor, const TLookupFilterArgs& AArgs);
// The look-up's list whole again when the editor is left (its list is a shared book).
void ResetLookupComboFilter(ui::TOrmelLookupComboBox* AEditor);
void SetTreeListComboFilter(ui::TOrmelDBTreeListCombo* AEditor, const TLookupFilterArgs& AArgs);
void SetTreeListComboFilterKeepValue(ui::TOrmelDBTreeListCombo* AEditor, TLookupFilterArgs AArgs);
// The tree combo's list unfiltered again (the second never raises).
void ClearTreeListComboFilter(ui::TOrmelDBTreeListCombo* AEditor);
void ClearTreeListComboFilterSafe(ui::TOrmelDBTreeListCombo* AEditor) noexcept;
// The list of a tree combo or a lookup editor.
db::TDataSet* ListOf(ui::TOrmelDBTreeListCombo* AEditor);
db::TDataSet* ListOf(ui::TOrmelDBLookupComboBox* AEditor);
// FilterByArea on a lookup's list; the payment-operation types of a payments register on a lookup's list.
void FilterLookupByArea(ui::TLookupCombo* AEditor, int AAreaID, bool AShowDeleted);
void FilterLookupUNPTypes(ui::TOrmelDBLookupComboBox* AEditor, int AUNPReestr);
// The budget codes of a contract kind (its own list of codes, else those for land or not by the register);
// deleted rows and other bases' rows left out. An empty book is left as it is.
void FilterKBKByDogType(db::TDataSet* DataSet, int ReestrID, int DogTypeID);

// The accrual periods of the period type of an accrual scheme, of the owner's subject, of a payment (its scheme,
// else its contract's); without a type the error box (AShowError) and the list unfiltered.
void FilterPeriodsByTheme(db::TDataSet* APeriods, int AThemeID, bool AShowError);
// The period type of an accrual scheme (0: none, or no such scheme).
int PeriodTypeOfTheme(int AThemeID);
void FilterPeriodsBySubject(db::TDataSet* AOwner, db::TDataSet* APeriods, bool AShowError);
void FilterPeriodsForPayment(
    db::TDataSet* APayment, db::TDataSet* AContract, db::TDataSet* APeriods, bool AShowError, int AUNPReestr);

// The list's filter set (an empty text removes it, keeping the current row).
void SetListFilter(db::TDataSet* AList, const QString& AFilter);
// Streets, settlements and towns of the address editors; -1: no such choice.
void FilterByGorod(db::TDataSet* AList, int AGorodID, bool AShowDeleted);
void FilterByNpOrGorod(db::TDataSet* AList, int ANpID, int AGorodID, bool AShowDeleted, bool AAlwaysStreetForGorod = false);
void FilterByArea(db::TDataSet* AList, int AAreaID, bool AShowDeleted);

} // namespace ormel::client::filters
