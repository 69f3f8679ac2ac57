Select s.*, Cast((Select m.Name From UINSpMainState m Where m.ID = s.UINSpMainState_ID) as varchar(128)) as MainName
  From UINSpState s
 Order By s.ID
