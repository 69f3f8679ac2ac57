Select k.*, cast(g.Name as varchar(128)) as CMCKindGroup
  From SpCMCKind k
  Left Join SpCMCKindGroup g On g.ID = k.SpCMCKindGroup_ID
 Order By k.Name
