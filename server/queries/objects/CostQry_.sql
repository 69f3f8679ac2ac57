Select x.*, d.NDoc, d.DDoc
  From Cost x
  Left Join Docs d On d.ID = x.Docs_ID
 Where x.Key_ID = cast(:Key_ID as int)
   And (Case When IsNull(cast(:IsEmergencySystem as int), 0) = 1 Then 'Y' Else 'N' End)
       = IsNull((Select k.IsEmergencySystem From SpCost k Where k.ID = x.SpCost_ID), 'N')
 Order By x.Dat_In Desc
