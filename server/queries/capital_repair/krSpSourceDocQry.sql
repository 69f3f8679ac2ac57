Select * From krSpSourceDoc Order By Name
