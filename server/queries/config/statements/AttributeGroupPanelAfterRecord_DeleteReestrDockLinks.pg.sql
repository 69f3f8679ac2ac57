delete from design.ReestrDockLinks where SpDocks_ID = :ID
