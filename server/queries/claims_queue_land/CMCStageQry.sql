Select m.*, di.NDoc as NDocIn, di.DDoc as DDocIn, do_.NDoc as NDocOut, do_.DDoc as DDocOut,
       cast(Left(RepGetAdrStrEx(m.Obj_ID, 0, 0), 2048) as varchar(2048)) as ObjAdr
  From CMCStage m
  Left Join Docs di On di.ID = m.DocsIn_ID
  Left Join Docs do_ On do_.ID = m.DocsOut_ID
 Where m.Key_ID = cast(:ID as int)
 Order By m.BegDat
