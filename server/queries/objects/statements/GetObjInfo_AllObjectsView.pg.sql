select * from AllObjectsView where ID = :ID
