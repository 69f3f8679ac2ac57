Select d.ID, d.Formula_ID, d.Description, d.BegDat, d.EndDat, d.LastAccess
  From Formula_Docs d
 Where (cast(:Formula_ID as int) is null or d.Formula_ID = cast(:Formula_ID as int))
 Order By d.Formula_ID, d.BegDat Desc, d.ID
