Select d.* From design.SpDocks d Where IsNull(d.IsDel, 'N') <> 'Y' Order By d.Name
