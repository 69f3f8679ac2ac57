Select p.ID, p.Name, p.Sokr, p.uppjournal_name From Params p Order By p.Name
