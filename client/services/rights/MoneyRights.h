#pragma once
// The register and rights questions of the money services, answered by the interfaces the program
// set (core/MoneyWindows.h), else by the register tree and the rights: the register configuration's
// table kind (0 for a register without a table), the register tree (an item the tree lacks holds no
// register), the rights of the runs and journals (the server checks every right again), and the
// payment register of a contract kind.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(2, "rights");

#include "client/services/core/MoneyWindows.h"

namespace ormel::client::services {

int ReestrTableKindOf(int AReestr);
bool IsReestrInItemOf(int AReestr, const QString& AItemWorkName);
bool CheckUNPReestrRight(int AReestr, int AOper, bool AShowMessage = true);
// AOper: the special operation asked (the runs' rights); both ask as the rights check core does.
bool CheckKrReestrRight(int AKrReestr, int AOper, bool AShowMessage = true);
// May the user open the register's list (its tree item's right)?
bool CheckReestrListRight(int AReestr);
// The report right of the register (0 and 250: the general reports), asked as the rights core asks it.
bool CheckReportRight(int AReestr, int AOper);
bool CheckTableRight(const QString& ATable, int AMainOper, int AOper);

// The payment register of a contract kind (a register of table kind 6 is one itself).
int GetUNPReestrForArDogType(int AArDogType);

} // namespace ormel::client::services
