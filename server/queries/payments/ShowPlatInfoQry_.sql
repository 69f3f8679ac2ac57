Select Cast(t.ID as integer) as PlatID, Cast(t.Name as varchar(64)) as PlatName,
       Cast(Sum(Case When t.SpMainNPType_ID = 1 Then n.Summa Else 0 End) as numeric(32,2)) as NSumma,
       Cast(Sum(Case When t.SpMainNPType_ID = 2 Then n.Summa Else 0 End) as numeric(32,2)) as PSumma,
       Cast(Sum(Case When t.SpMainNPType_ID = 1 Then n.Summa When t.SpMainNPType_ID = 2 Then -n.Summa Else 0 End)
            as float8) as OSumma
  From UNachPlat n
  Join SpUNPType t on t.ID = n.SpUNPType_ID
 Where n.SpUNPState_ID = 2
   -- the contract's rows and its agreements': their keys first, so that the rows are found by their index
   And n.Arenda_ID = any(array(Select cast(:Key_ID as int)
                               Union Select x.ID From AllArendaTableView x Where x.Main_ID = cast(:Key_ID as int)))
   And cast(:Key_ID as int) is not null
 Group By t.ID, t.Name
 Order By t.ID
