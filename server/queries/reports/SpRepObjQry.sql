Select ID, Name, WorkName, CanModify, IsDel, LastAccess
  From SpRepObj
 Where IsNull(IsDel, 'N') <> 'Y'
Union All
Select ID, Name, Cast(null as varchar(128)), 'N', IsDel, LastAccess
  From cfg.SpType
 Where IsNull(IsDel, 'N') <> 'Y' And ID Not In (Select ID From SpRepObj)
 Order By Name
