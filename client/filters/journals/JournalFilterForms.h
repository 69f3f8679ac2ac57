#pragma once
// The filter windows of the payment block's journals: capital-repair payment orders, accrual and payment
// identifiers of the state payment system, automatic payment operations, capital-repair payment and
// fixing operations. Each is its declaration on the framework's TCriteriaFilterFrm in the journals'
// shape (a record-code row first, no negation) and the few conditions of its own. Registered by name
// with their Init(RM); the dispatcher picks them by the journal's query kind.
#include "client/filters/framework/CriteriaFilterForm.h"

namespace ormel::client::filters {

// The journals' shape of a declaration: the record-code row ahead of the window's own rows on the main tab.
TFilterDecl JournalFilterDecl(const char* ATitle, int AQueryKind, std::vector<TCriterionDecl> ARows,
    const char* AClearCaption = "Очистить", const char* AFullClearCaption = "Очистить полностью");

// Capital-repair payment orders (query kind 25): presets, and after a plain clear only the orders with
// money left to distribute.
class TkrppJournalFilterFrm : public TCriteriaFilterFrm {
public:
    explicit TkrppJournalFilterFrm(QWidget* AParent = nullptr);
    bool Init(int RM);

protected:
    void SetClearDefaults() override;
};

// Accrual identifiers (query kind 20) and their revoked mark.
class TUINJournalFilterFrm : public TCriteriaFilterFrm {
public:
    explicit TUINJournalFilterFrm(QWidget* AParent = nullptr);
    bool Init(int RM);

protected:
    void BuildAfterSubqueries(TBuildState& AState) override;
};

// Payment identifiers (query kind 21) and their quittance.
class TUIPJournalFilterFrm : public TCriteriaFilterFrm {
public:
    explicit TUIPJournalFilterFrm(QWidget* AParent = nullptr);
    bool Init(int RM);

protected:
    void BuildOwnConditions(TBuildState& AState) override;
};

// Automatic payment operations (query kind 22); the contract's number is looked up among the contracts.
class TUPlatOperFilterFrm : public TCriteriaFilterFrm {
public:
    explicit TUPlatOperFilterFrm(QWidget* AParent = nullptr);
    bool Init(int RM);
};

// Capital-repair payment operations (query kind 23).
class TkrPlatOperFilterFrm : public TCriteriaFilterFrm {
public:
    explicit TkrPlatOperFilterFrm(QWidget* AParent = nullptr);
    bool Init(int RM);

protected:
    void SetClearDefaults() override;
};

// Capital-repair fixing operations (query kind 24).
class TkrFixOperFilterFrm : public TCriteriaFilterFrm {
public:
    explicit TkrFixOperFilterFrm(QWidget* AParent = nullptr);
    bool Init(int RM);
};

} // namespace ormel::client::filters
