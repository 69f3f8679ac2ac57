Select s.*, p.Prefix as StreetPrefix From SpStreet s Left Join SpStreetPrefix p On p.ID = s.SpStreetPrefix_ID Order By s.ID
