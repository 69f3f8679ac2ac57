Select s.*, d.NDoc, d.DDoc, o.FullName as OrgName, m.FullName as ManagerName, k.FullName as KreditorName
  From BankrotStep s
  Left Join Docs d on d.ID = s.Docs_ID
  Left Join UrFiz o on o.ID = s.Org_ID
  Left Join UrFiz m on m.ID = s.Manager_ID
  Left Join UrFiz k on k.ID = s.Kreditor_ID
 Where s.BankrotMain_ID = :BankrotMain_ID
 Order By s.BegDat Desc
