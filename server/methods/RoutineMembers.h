#pragma once
// Members that call one stored routine of the database are rows, not code. A row names its member and
// routine and writes only what differs from the plain case: an argument whose parameter is named
// otherwise or that the routine does not take, parameters set without an argument (the session's user,
// a number), the parameter whose value is the result, the argument that takes an error's text, and how
// the call treats the transaction and its failures. Every other argument goes to the parameter of its
// own name, in or in/out as the remote interface's table gives its direction; values are bound, never
// spliced into the statement.
//
// Two kinds of routine: a procedure of the application's schema, typed as the database declares its
// parameters, whose in/out parameters come back in the member's var arguments; and a function of any
// schema called in a select, whose one value is the member's result.
#include "rpc/Dispatcher.h"

#include <QString>
#include <span>
#include <vector>

namespace ormel::server {

enum class TRoutineKind : uint8_t {
    Procedure, // public.<name> with its declared parameters; the var arguments get back what it set
    Function, // select <schema.name>(v_param => value, ...); its value is the result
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
struct TRoutineExtra {
    const char* Parameter;
    bool SessionUser;
    int32_t Value;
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
    const char* ErrorArgument = nullptr; // ErrorAsText: the argument that takes the message
    const char* ErrorPrefix = "";
    int32_t ErrorResult = 1;
    TRoutineAfter After = TRoutineAfter::Nothing;
    bool DatesFrom1900 = false; // dates before 1900 go as 01.01.1900
};

std::span<const TRoutineRow> RoutineMemberRows();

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

} // namespace ormel::server
