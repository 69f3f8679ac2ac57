Select s.*, cast(p.Prefix as varchar(32)) as StreetPrefix
  From SpStreet s
  Left Join SpStreetPrefix p On p.ID = s.SpStreetPrefix_ID
 Order By s.ID
