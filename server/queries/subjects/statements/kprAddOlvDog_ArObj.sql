Select Obj_ID, dbo.GetObjInfoForEDO(Obj_ID) As ObjINFO From ArObj Where IsOsn='Y' And Key_ID = :ID
