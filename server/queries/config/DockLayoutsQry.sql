Select ID, Reestr_ID, Layout, LayoutDef, ReestrMenuID, LastAccess From design.DockLayouts
Where Reestr_ID = cast(:Reestr_ID as int) And coalesce(ReestrMenuID, 0) = cast(:ReestrMenuID as int) Order By ID
