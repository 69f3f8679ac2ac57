Select * From SpIskAgendaResult Order By Name
