#pragma once
// What the checks and card services share: a walk over a caller's dataset that switches its
// controls and events off and brings its row back, field values that are Null where the dataset has
// no such field, reference values read by ID, and the standard questions.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(0, "core");

#include "core/DateTime.h"
#include "db/ClientDataSet.h"

#include <QString>

namespace ormel::client::services {

// Controls and events off for the scope, the current row (and, when asked, the filter) restored.
class TDataSetWalk {
public:
    explicit TDataSetWalk(db::TDataSet* ADataSet, bool ADropFilter = false);
    ~TDataSetWalk();
    TDataSetWalk(const TDataSetWalk&) = delete;
    TDataSetWalk& operator=(const TDataSetWalk&) = delete;
    // The row current when the walk began (back afterwards).
    void BackToStart();

private:
    db::TDataSet* FDataSet;
    db::TBookmark FBookmark;
    QString FFilter;
    bool FFiltered = false, FDropFilter = false;
};

// Change logging off for the scope (a client dataset's; nothing for another).
class TNoChangeLog {
public:
    explicit TNoChangeLog(db::TDataSet* ADataSet);
    ~TNoChangeLog();
    TNoChangeLog(const TNoChangeLog&) = delete;
    TNoChangeLog& operator=(const TNoChangeLog&) = delete;

private:
    db::TClientDataSet* FCDS = nullptr;
    bool FWas = true;
};

void SwitchOffEvents(db::TDataSet* ADataSet);
void SwitchOnEvents(db::TDataSet* ADataSet);
bool EventsSwitchedOff(db::TDataSet* ADataSet);

bool HasField(const db::TDataSet* ADataSet, const QString& AName);
// The value of the field in the current row; Null when the dataset lacks the field.
Variant FieldVal(const db::TDataSet* ADataSet, const QString& AName);
int FieldInt(const db::TDataSet* ADataSet, const QString& AName); // 0 for Null
QString FieldStr(const db::TDataSet* ADataSet, const QString& AName);
// Writes the field (row put into edit first) when its value differs.
void WriteField(db::TDataSet* ADataSet, const QString& AName, const Variant& AValue);
bool IsBlank(const Variant& AValue); // Null, Empty or a text empty after trimming
QString DateText(TDateTime ADate); // dd.mm.yyyy
QString SQLDate(TDateTime ADate); // 'yyyymmdd'

// The warning question ("Продолжить" / "Отмена", default "Отмена"): true for "Продолжить".
bool AskContinue(const QString& AText, int AIcon = -6);
// "Да" / "Нет": true for "Да".
bool AskYesNo(const QString& AText, int AIcon, bool ADefaultYes);

inline constexpr int kIconAsk250 = 250; // the questions of the cards' services
inline constexpr int kOpenEnd = 2000000000;

} // namespace ormel::client::services

namespace ormel::client::services {

// The list (blanks ignored) holds the type, or is empty.
bool TypeListHas(const QString& AList, int AType);

} // namespace ormel::client::services
