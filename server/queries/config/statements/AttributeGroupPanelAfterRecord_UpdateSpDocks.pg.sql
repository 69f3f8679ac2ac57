update design.SpDocks set Name = :Name, FullName = :FullName where ID = :ID
