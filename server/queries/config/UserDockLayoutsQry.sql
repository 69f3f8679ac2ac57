Select ID, User_ID, DockLayouts_ID, Layout, LastAccess From design.UserDockLayouts
Where User_ID = cast(:User_ID as int) And DockLayouts_ID = cast(:DockLayouts_ID as int)
