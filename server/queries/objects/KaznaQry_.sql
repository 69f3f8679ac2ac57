Select x.*, x.Docs_ID as DocsIN_ID, d.NDoc as NDocIn, d.DDoc as DDocIN, o.NDoc as NDocOUT, o.DDoc as DDocOUT,
       bi.Dat_In as BalInDat, bi.Summa as BalInSum, oi.Summa as OstInSum, bo.Dat_In as BalOutDat, bo.Summa as BalOutSum,
       oo.Summa as OstOutSum
  From Owners x
  Left Join Docs d On d.ID = x.Docs_ID
  Left Join Docs o On o.ID = x.DocsOut_ID
  Left Join Cost bi On bi.ID = x.BalIn_ID
  Left Join Cost oi On oi.ID = x.OstIn_ID
  Left Join Cost bo On bo.ID = x.BalOut_ID
  Left Join Cost oo On oo.ID = x.OstOut_ID
 Where x.Key_ID = cast(:Key_ID as int) And x.SpOwnerType_ID = 1 And x.SpOwner_ID = cast(GetConst('Kazna_ID', '-1') as int)
 Order By x.ID
