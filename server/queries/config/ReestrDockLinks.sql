Select x.* From design.ReestrDockLinks x Where x.Reestr_ID = cast(:Key_ID as int) Order By x.ID
