Select SpReestr.*, (Select u.Name From UrFiz u Where u.ID = SpReestr.UrFiz_ID) As UrFizName From SpReestr Order By ID
