Select c.ID as id, l.UserName, l.LocalIP, l.LocalComputerName,
       Cast(Case When c.IsRecieved = 'Y' Then '+' End as varchar(1)) as IsRecieved,
       Cast((Select Count(*) From AdmUserLogs x
              Where x.AdmUser_ID = l.AdmUser_ID And x.LocalIP = l.LocalIP And x.LogInOK = 'Y' And x.LogOut Is Null) as int) as NumCopies
  From AdmUserLogs l
  Left Join CloseInfoMonitor c On c.IP = l.LocalIP And IsNull(c.IsCanceled, 'N') <> 'Y'
 Where l.LogInOK = 'Y' And l.LogOut Is Null
 Order By l.UserName, l.LocalIP
