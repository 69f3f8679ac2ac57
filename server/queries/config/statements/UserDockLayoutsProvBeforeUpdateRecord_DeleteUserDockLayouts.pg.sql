delete from design.UserDockLayouts where User_ID = :User_ID and DockLayouts_ID = :DockLayouts_ID
