Select s.ID, s.Main_ID, s.Parent_ID, s.SpCardsType_ID, s.SpBase_ID, s.SpState_ID, s.Name, s.FullName,
       s.WorkName, s.BegDat, s.EndDat, s.Prim, s.CanModify, s.IsDel, s.LastAccess, s.Subj_ID, s.SpPeriodType_ID,
       s.krSpReestr_ID, IsNull(s.DefAutoFix, 'Y') as DefAutoFix, u.FullName as SubjName, s.krRegimControlDat,
       s.Account, s.StartKapRemontDat
  From krSpSubj s
  Left Join UrFiz u on u.ID = s.Subj_ID
 Order By s.Name
