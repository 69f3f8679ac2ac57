Select l.ID, l.Dat, t.RuDesc, o.Name as ioOper, f.Name as ioFlag, l.Prim, l.Rec_ID
  From ioLogObj l
  Left Join ioTable t on t.TableDesc = l.TableDesc
  Left Join ioOper o on o.ID = l.ioOper
  Left Join ioFlag f on f.ID = l.ioFlag
 Where l.Key_ID = cast(:Key_ID as int)
 Order By l.Dat Desc, l.ID Desc
