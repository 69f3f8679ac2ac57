#pragma once
// The rights of the members that change data outside a save, or read a record past the lists: for each, the right its window asks
// before it calls it, asked again on the server for the session's user before the member runs, so
// that a hand-made call does no more than the window would let its user do.
#include "rpc/RpcMessage.h"
#include "sql/SqlDriver.h"

#include <QString>

#include <span>

namespace ormel::server {

class TDM;

enum class TMemberRight {
    // a run or an operation of the payment registers: the operation in the register (240 and none: any)
    PaymentOperation,
    // a new record of a payment register: the register's add right
    PaymentAdd,
    // a run of the capital-repair registers: the operation in the register (0: any)
    KrOperation,
    // the change right of the record the argument names, in its register, base and state
    RecordEdit,
    // the view right of the record the argument names, in its register and base
    RecordView,
    // a grand administrator or a holder of the administration's right
    Administrator,
    // a change of the table Table by its rule in the rights map (a reference book: the book's right)
    TableChange,
    // the row's own question (Refusal), for a right that depends on more than one argument
    Own,
};

// The arguments of a call by their names in the member table; 0 for one that is missing or not a number.
class TMemberArgs {
public:
    virtual ~TMemberArgs() = default;
    virtual int32_t Int(const char* AName) const = 0;
};

// Own: the refusal's text (empty when the user may) and, for the work log, what was asked.
using TMemberRefusal = QString (*)(sql::ISqlConnection& ADB, int32_t AUserID, const TMemberArgs& AArgs, QString& AWhat);

struct TMemberRightRow {
    const char* Member;
    TMemberRight Right;
    // PaymentOperation, KrOperation: the argument naming the register; RecordEdit: the record
    const char* Argument = nullptr;
    // the operation (AdmSpOper), as the window picks it from the call's scope
    int32_t (*Operation)(const TMemberArgs& A) = nullptr;
    // the stored register of the record an argument names, which then answers instead of the client's:
    // a statement with :ID, and the argument
    const char* StoredRegister = nullptr;
    const char* RecordArgument = nullptr;
    const char* Table = nullptr; // TableChange
    bool Archive = false; // RecordEdit: sends the record to the archive
    TMemberRefusal Refusal = nullptr; // Own
};

std::span<const TMemberRightRow> MemberRightRows();

// Refuses the call (the rights text, a work-log line naming the user) when the session's user lacks
// the right of the member's row; a member without a row is not asked here.
void CheckMemberRight(TDM& ADM, const rpc::TRpcRequest& ARequest);

} // namespace ormel::server
