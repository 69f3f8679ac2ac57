#pragma once
// The window contracts: one row per window the service layer opens, with the window's arguments named and
// typed in the order its Init takes them, as the remote interface's member table is for ormhost. Openers
// pass the arguments by name:
//
//   OpenServiceWindow("TUsersFrm", {{"IsUser", true}, {"ViewOnly", false}, {"ForName", AName}, {"InitID", 0},
//       {"ForUserGroups", false}, {"Users", users}, {"OutDataSet", AOut}, {"UserGroups", groups}});
//
// A call is checked against the row before the window is made: a missing argument, one the row does not
// name, or a value of the wrong type raises at once naming the window and the argument. A window entry that
// several callers reach differently is a row of its own (TLandSpisFrm "OnPage"); the card windows take the
// entry's name as their first value ("FirstInit"). A window registers itself with the row it fills
// (client/forms), and the registrations are checked against the rows when the client starts.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(0, "core");

#include "core/Variant.h"

#include <QString>
#include <initializer_list>
#include <vector>

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::services {

enum class TWindowArgType : uint8_t {
    Bool,
    Int,
    Double,
    Text,
    Date,
    Value, // any value (a list of kinds, an ID that may be null)
    DataSet, // a dataset the window works on (null allowed)
};
QString WindowArgTypeName(TWindowArgType AType);

struct TWindowArgDesc {
    const char* Name;
    TWindowArgType Type;
    bool Optional = false; // may be left out; then null (a dataset: none) goes to the window
};

struct TWindowContract {
    const char* ClassName;
    const char* Entry; // empty: the window's Init
    std::vector<TWindowArgDesc> Args;
    bool EntryFirst = false; // the entry's name goes to the window as its first value (the card windows)
    QString Title() const; // "TCardFrm" or "TCardFrm.FirstInit", for messages
};

// Every row, in the order of the table.
const std::vector<TWindowContract>& WindowContracts();
// The row of the class and entry (class names ignore case); none when there is no such row.
const TWindowContract* FindWindowContract(const QString& AClassName, const QString& AEntry = QString());

// One argument of a call, by name.
class TWindowArg {
public:
    TWindowArg(const char* AName, bool AValue);
    TWindowArg(const char* AName, int AValue);
    TWindowArg(const char* AName, double AValue);
    TWindowArg(const char* AName, const QString& AValue);
    TWindowArg(const char* AName, const char* AValue) = delete; // a text is a QString
    TWindowArg(const char* AName, const TDateTime& AValue);
    TWindowArg(const char* AName, const Variant& AValue); // typed by its value; null passes any type
    TWindowArg(const char* AName, db::TDataSet* AValue);
    TWindowArg(const char* AName, std::nullptr_t); // no dataset

    const char* Name() const { return FName; }
    bool IsDataSet() const { return FIsDataSet; }
    const Variant& Value() const { return FValue; }
    db::TDataSet* DataSet() const { return FDataSet; }

private:
    const char* FName;
    Variant FValue;
    db::TDataSet* FDataSet = nullptr;
    bool FIsDataSet = false;
};
using TWindowArgs = std::vector<TWindowArg>;

// The call in the window's order: the values (the entry's name first when the row says so) and the datasets.
// Raises "Окно "X": …" naming the window and the argument when the call does not match the row, and
// "Окно "X" не описано" when there is no row.
struct TWindowCall {
    VariantArray Values;
    std::vector<db::TDataSet*> DataSets;
};
TWindowCall CheckWindowCall(const QString& AClassName, const QString& AEntry, const TWindowArgs& AArgs);

} // namespace ormel::client::services
