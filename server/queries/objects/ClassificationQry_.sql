Select x.*, d.NDoc, d.DDoc, o.NDoc as NDocOut, o.DDoc as DDocOut
  From sysClassificationView x
  Left Join Docs d On d.ID = x.Docs_ID
  Left Join Docs o On o.ID = x.DocsOut_ID
 Where x.Key_ID = cast(:Key_ID as int)
   And (Case When IsNull(cast(:IsEmergencySystem as int), 0) = 1 Then 'Y' Else 'N' End)
       = IsNull((Select k.IsEmergencySystem From SpClassificationCategory k Where k.ID = x.SpClassificationCategory_ID), 'N')
 Order By x.BegDat Desc
