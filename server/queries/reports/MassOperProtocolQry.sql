Select p.Key_ID as ID, v.Main_ID, v.Group_ID, v.JointSpReestr_ID, v.SpState_ID, v.SpBase_ID, v.InKazna, Cast(t.Name as varchar(512)) as Reestr,
       Cast(v.Name as varchar(1024)) as Name, p.Prim, p.MassOper_ID, Cast(p.SpOperStatus_ID as int) as SpOperStatus_ID
  From MassOperProtocol p with (nolock)
  Left Join Lateral (Select * From AllReestrTableView w Where w.ID = p.Key_ID Offset 0) v On True
  Left Join cfg.SpType t with (nolock) on t.ID = v.JointSpReestr_ID
 Where 1 = 1 /*Begin_Where*/ /*End_Where*/
 Order By p.MassOper_ID, p.ID
