#pragma once
// Members that call one stored routine of the database are rows, not code. A row names its member and
// routine and writes only what differs from the plain case: an argument whose parameter is named
// otherwise or that the routine does not take, parameters set without an argument (the session's user,
// a number), the parameter whose value is the result, the argument that takes an error's text, and how
// the call treats the transaction and its failures. Every other argument goes to the parameter of its
// own name, in or in/out as the remote interface's table gives its direction; values are bound, never
// spliced into the statement.
//
// Three kinds of routine: a procedure of the application's schema, typed as the database declares its
// parameters, whose in/out parameters come back in the member's var arguments; a function of any
// schema called in a select, whose one value is the member's result; and an automatic run, a
// procedure that gets the id of the operation the row writes to its journal first, and every one of
// its parameters (those the row does not give as Null, or 0 and empty when they come back).
#include "core/DateTime.h"
#include "rpc/Dispatcher.h"

#include <QString>
#include <map>
#include <span>
#include <vector>

namespace ormel::server {

enum class TRoutineKind : uint8_t {
    Procedure, // public.<name> with its declared parameters; the var arguments get back what it set
    Function, // select <schema.name>(v_param => value, ...); its value is the result
    Run, // a procedure run under an operation of the run's journal, written first in the same transaction
};

// How a procedure's var arguments go in: with the caller's values, or cleared (0, 0.0 or an empty
// text) but for those the row keeps; either way they come back with what the procedure gave.
enum class TRoutineVars : uint8_t {
    Given,
    Cleared,
};

enum class TRoutineMode : uint8_t {
    Plain, // runs in whatever state the connection has; a failure reaches the client
    Transaction, // a transaction of its own; a failure is rolled back and reaches the client
    NoTransaction, // runs in whatever state the connection has; a failure becomes status 2 and its text
    ErrorAsText, // no transaction of its own; a failure becomes the error text of the row
};

struct TRoutineRename {
    const char* Argument;
    const char* Parameter; // without "@" or "v_"; nullptr: the routine does not take it
};

// A parameter set without an argument: the session's user, or a number.
enum class TRoutineSource : uint8_t {
    Number,
    SessionUser,
};
struct TRoutineExtra {
    const char* Parameter;
    TRoutineSource Source;
    int32_t Value = 0;
};

class TDM;

// The values of one call by the names of the member's arguments, for a run's journal row.
class TRoutineArgs {
public:
    TRoutineArgs(const rpc::TMemberDesc& AMember, std::vector<Variant>& AValues)
        : FMember(AMember)
        , FValues(AValues)
    {
    }
    int32_t Int(const char* AName) const; // 0 for Null
    QString Text(const char* AName) const;
    TDateTime Date(const char* AName) const; // empty for Null
    void Set(const char* AName, const Variant& AValue); // the value the procedure then takes

private:
    const Variant& Value(const char* AName) const;
    const rpc::TMemberDesc& FMember;
    std::vector<Variant>& FValues;
};

// What a run writes before its procedure runs.
struct TRunOperation {
    int32_t (*Write)(TDM& ADM, TRoutineArgs& AArgs); // the journal's row for the call; gives its id
    const char* Argument; // the var argument that gets the operation's id
    const char* Parameter; // the procedure's parameter that takes it
    bool Checked = true; // @CheckCode must come back 1, or the run failed with its counters at 0
    const char* DeleteRoutine = nullptr; // with the argument DelMode 1 this procedure runs instead
};

// What a failure that reaches the client leaves in the row's error argument: the value it started
// with, the failure's message, or that message after the text the procedure gave back (on a line of
// its own).
enum class TRoutineFailure : uint8_t {
    Unchanged,
    Message,
    AfterText,
    AfterLine,
};

// What a row does besides passing values.
enum class TRoutineAfter : uint8_t {
    Nothing,
    ReportUnexpected, // a result of 0 or less without a text gets "Непредвиденная ошибка"
    ResultFromError, // the result is 1 when the error text is not empty
};

struct TRoutineRow {
    const char* Member;
    const char* Routine; // nullptr: the ProcName argument names the procedure
    TRoutineKind Kind = TRoutineKind::Procedure;
    TRoutineMode Mode = TRoutineMode::Transaction;
    std::span<const TRoutineRename> Renames = {};
    std::span<const TRoutineExtra> Extras = {};
    const char* ResultParameter = nullptr; // a procedure's parameter whose value is the result; nullptr: 0
    const char* ErrorArgument = nullptr; // the var argument that takes a failure's text
    const char* ErrorPrefix = "";
    int32_t ErrorResult = 1;
    TRoutineAfter After = TRoutineAfter::Nothing;
    bool DatesFrom1900 = false; // dates before 1900 go as 01.01.1900
    TRoutineFailure Failure = TRoutineFailure::Unchanged; // Transaction: the error argument of a failure
    TRoutineVars Vars = TRoutineVars::Given;
    std::span<const char* const> Kept = {}; // Cleared: the var arguments whose values go in
    const TRunOperation* Run = nullptr; // a run's operation
};

std::span<const TRoutineRow> RoutineMemberRows();

// A step of a mass operation on one object runs only when the object's register is one the operation
// is meant for and the session's user holds the operation's right in it; a refusal is logged with
// the user and raised with its text. An operation or object not given is not asked.
void CheckMassOperStep(TDM& ADM, const QString& AMember, const Variant& AOperation, const Variant& AObject);

// A parameter the row passes, without "@" or "v_": from an argument (its index) or set by the row.
struct TRoutineParameter {
    QString Name;
    bool InOut; // a procedure gives its value back
    int Argument; // -1: set by the row (an extra, the result)
};
// What the row passes to its routine for the member: raises naming the member when the row does not fit
// it (no such method, a rename of an argument the member lacks, a function with var arguments, a name
// that is not a plain name of the database).
std::vector<TRoutineParameter> RoutineParameters(const TRoutineRow& ARow, const rpc::TMemberDesc& AMember);

// Checks the row against the member table and binds it; raises naming the member.
void BindRoutineMember(rpc::TDispatcher& ADispatcher, const TRoutineRow& ARow);

// Calls the member's row as its bound member does, for a member that runs another one's way.
void CallRoutineMember(TDM& ADM, const char* AMember, const std::vector<Variant>& AArgs, rpc::TCallResult& ARes);

// Calls a procedure with every parameter it declares: the values given by name (without "@" or
// "v_"), the rest Null, or 0 and empty when they come back; gives back what came back by name.
void CallWithEveryParameter(TDM& ADM, const QString& AProc, std::map<QString, Variant>& AValues);

} // namespace ormel::server
