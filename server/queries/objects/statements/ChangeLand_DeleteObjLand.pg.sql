delete from ObjLand where Key_ID = :ID
