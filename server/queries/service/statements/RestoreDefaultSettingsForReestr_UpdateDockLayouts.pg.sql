update design.DockLayouts set Layout = LayoutDef where Reestr_ID = :ID
