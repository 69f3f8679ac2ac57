-- Switches of the accrual runs, as a department starts with them: late agreements' sums spread to the
-- year's end (one sum only from the year given), interest of a previous tenant not stopped when it
-- comes back.
INSERT INTO Const (ID, SpConstType_ID, WorkName, Name, Val, CanModify) VALUES
 (6300, 2, 'WithOneDopSumYear', 'Год начала единовременного доначисления по доп. соглашениям', '2079', 'Y'),
 (6301, 1, 'IsAssignDatAsEndDat_BeforeNext', 'Проценты прежнего арендатора до его повторного вступления в договор', 'N', 'Y');
