-- Contracts of both tables in one list; a land contract's kind comes from SpLArDogType_ID, the payment
-- register from the contract or else its kind.
-- Each arm reads one table (the kind's payment register as a sub-select, not a join), so the planner
-- takes a join on ID into each table's key instead of reading the whole list once per outer row.

create view AllArendaTableView as
select a.ID, a.Main_ID, a.Group_ID, a.Parent_ID, a.IsDopSogl, a.PredArenda_ID, a.SpState_ID, a.SpArDogType_ID,
       a.DogNum, a.DogDat, a.BegDat, a.PlanEndDat, a.EndDat, a.FactEndDat, a.SpKBK_ID, a.SpUNPThreme_ID, a.SpBase_ID,
       a.IsClosed, a.IsDel, a.LastAccess, 'N'::char(1) as IsLand,
       coalesce(cast(a.SpUNPReestr_ID as integer), (select t.SpUNPReestr_ID from SpArDogType t where t.ID = a.SpArDogType_ID))
         as SpUNPReestr_ID, a.DeliveryDat,
       a.NachBegDat, null::timestamp as NachPerBegDat, a.DogRegNum, null::timestamp as DogRegDat,
       a.UstRegNum, a.UstRegDat, a.CreateDat, a.NoPenja, a.FirstDayPenja, a.IsDolg, a.Dolg_Dat, a.Dolg_Prim,
       a.Dolg_User_ID, a.Dolg_PrintDat, a.SpArForm_ID, a.AdmUsers_ID, a.ArSum, a.ArLgotSum, a.ArDatSum,
       a.R_MonthCount, a.R_FirstPercent, a.R_FirstSumma, a.R_FirstPayDat, a.R_IsShiftSchedule, a.R_FPDay,
       a.R_FPMonth, a.R_NPDay, a.R_NPMonth, a.R_SumInPer, a.R_ManualStartDat
  from Arenda a
union all
select l.ID, l.Main_ID, l.Group_ID, l.Parent_ID, l.IsDopSogl, l.PredArenda_ID, l.SpState_ID, l.SpLArDogType_ID,
       l.DogNum, l.DogDat, l.BegDat, l.PlanEndDat, l.EndDat, l.FactEndDat, l.SpKBK_ID, l.SpUNPThreme_ID, l.SpBase_ID,
       l.IsClosed, l.IsDel, l.LastAccess, 'Y'::char(1),
       (select t.SpUNPReestr_ID from SpLArDogType t where t.ID = l.SpLArDogType_ID), l.DeliveryDat,
       l.NachBegDat, l.NachPerBegDat, l.DogRegNum, l.DogRegDat,
       l.UstRegNum, l.UstRegDat, l.CreateDat, l.NoPenja, l.FirstDayPenja, l.IsDolg, l.Dolg_Dat, l.Dolg_Prim,
       l.Dolg_User_ID, l.Dolg_PrintDat, l.SpArForm_ID, l.AdmUsers_ID, l.ArSum, l.ArLgotSum, l.ArDatSum,
       l.R_MonthCount, l.R_FirstPercent, l.R_FirstSumma, l.R_FirstPayDat, l.R_IsShiftSchedule, l.R_FPDay,
       l.R_FPMonth, l.R_NPDay, l.R_NPMonth, l.R_SumInPer, l.R_ManualStartDat
  from LArenda l;

-- Planned sums of both contract tables in one list (IsLand 'Y' for land contracts).
create view AllArSumView as
select ID, Key_ID, Arenda_ID, Owners_ID, ArSum, ArLgotSum, ArDatSum, BegDat, EndDat, ArTextSum,
       ArSTextSum, IsManual, UPlatOper_ID, WithNDS, LastAccess, 'N'::char(1) as IsLand
  from ArSum
union all
select ID, Key_ID, Arenda_ID, Owners_ID, ArSum, ArLgotSum, ArDatSum, BegDat, EndDat, ArTextSum,
       ArSTextSum, IsManual, UPlatOper_ID, WithNDS, LastAccess, 'Y'::char(1)
  from LArSum;
