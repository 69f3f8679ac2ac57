Select * From cfg.SpMenu
 Where (cast(:MENUGROUPID as int) Is Null Or cfgSpMenuGroup_ID = cast(:MENUGROUPID as int))
 Order By cfgSpMenuGroup_ID, OrderBy, ID
