Select x.*, Cast(aa.Name As VarChar(64)) as AdrArea
  From Adr x
  Left Join SpArea aa On aa.ID = x.SpArea_ID
 Where x.Key_ID = cast(:Key_ID as int)
 Order By x.ID
