delete from design.SpDocks where ID = :ID
