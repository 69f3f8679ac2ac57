Select r.ID, r.cfgSpMenu_ID, r.cfgSpType_ID, r.OrderByForAdd, r.LastAccess, t.Name, t.cfgSpQueryName_ID,
       q.cfgSpTableName_ID
  From cfg.SpMenuReestr r
  Join cfg.SpMenu m on m.ID = r.cfgSpMenu_ID
  Left Join cfg.SpType t on t.ID = r.cfgSpType_ID
  Left Join cfg.SpQueryName q on q.ID = t.cfgSpQueryName_ID
 Where m.cfgSpMenuGroup_ID = cast(:MENUGROUPID as int)
 Order By r.OrderByForAdd, r.ID
