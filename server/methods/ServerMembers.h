#pragma once
// The members of the remote interface IDM as the server answers them. Each area's file binds its
// members to the process's one dispatcher; a handler takes the data module it runs for as its first
// parameter (TDM&), then the member's arguments. A member that only calls a stored routine is a row
// of RoutineMembers.cpp instead of code.
#include "rpc/Dispatcher.h"

#include <memory>
#include <span>

namespace ormel::server {

// Binds one area's members; raises EOrmelError naming the member whose handler does not match it.
using TMemberBinder = void (*)(rpc::TDispatcher& ADispatcher);

void BindModuleMembers(rpc::TDispatcher& ADispatcher); // the module as a whole
void BindSessionMembers(rpc::TDispatcher& ADispatcher); // sessions, the connection under a workstation name
void BindSettingsMembers(rpc::TDispatcher& ADispatcher); // what the settings tell clients, the address register
void BindRoutineMembers(rpc::TDispatcher& ADispatcher); // the members that call one stored routine, as rows
void BindLoginMembers(rpc::TDispatcher& ADispatcher); // the log-in, the session's user, its rights and operations
void BindApplyMembers(rpc::TDispatcher& ADispatcher); // the save of a card in one transaction
void BindLookupMembers(rpc::TDispatcher& ADispatcher); // the update handlers' look-ups, the rights tree
void BindDataMembers(rpc::TDispatcher& ADispatcher); // the provider calls and the data services
void BindNotificationMembers(rpc::TDispatcher& ADispatcher); // the notification centre and maintenance
void BindLeaseSumMembers(rpc::TDispatcher& ADispatcher); // rent calculations, periods, totals, land rates
void BindLeaseNumberMembers(rpc::TDispatcher& ADispatcher); // contract numbers, their locks and freed ordinals
void BindLeaseChainMembers(rpc::TDispatcher& ADispatcher); // contract chains, groups and state
void BindObjectMembers(rpc::TDispatcher& ADispatcher); // an object's facts, links and numbers
void BindSubjectMembers(rpc::TDispatcher& ADispatcher); // subjects' names and duplicates, documents, the archive check
void BindCloseInfoMembers(rpc::TDispatcher& ADispatcher); // the notices asking one client address to close
void BindOuterCallMembers(rpc::TDispatcher& ADispatcher); // the card an outside caller means, its full synchronisation
void BindMassOperMembers(rpc::TDispatcher& ADispatcher); // the journal of a run, any procedure by name, the universal one
void BindServiceMembers(rpc::TDispatcher& ADispatcher); // single values and short statements about contracts, objects, registers
void BindPaymentRunMembers(rpc::TDispatcher& ADispatcher); // the roll-back and look-up of an automatic run
void BindPaymentMembers(rpc::TDispatcher& ADispatcher); // the payment-document journal and its sum checks
void BindDebtMembers(rpc::TDispatcher& ADispatcher); // debts, totals and the single figures of payments
void BindReportMembers(rpc::TDispatcher& ADispatcher); // report templates and files, report procedures, Word reports
void BindFileBodyMembers(rpc::TDispatcher& ADispatcher); // the contents of attached files and photos, in pieces
void BindImportMembers(rpc::TDispatcher& ADispatcher); // the import tables: made, emptied, filled with bound values

// Every area's binder.
std::span<const TMemberBinder> ServerMemberBinders();

// The dispatcher of the process, every binder run once. A binding error (a handler whose signature
// does not match its member, a member bound twice) raises EOrmelError naming the member: the server
// does not start.
std::unique_ptr<rpc::TDispatcher> BuildServerDispatcher(std::span<const TMemberBinder> ABinders = ServerMemberBinders());

} // namespace ormel::server
