Select t.ID, t.Name, t.cfgSpQueryName_ID, t.cfgSpTableName_ID, t.IsDel, q.Name As QueryName, n.Name As TableName,
  q.DisableMenu
From cfg.SpType t
  Left Join cfg.SpQueryName q On q.ID = t.cfgSpQueryName_ID
  Left Join cfg.SpTableName n On n.ID = t.cfgSpTableName_ID
Order By t.ID
