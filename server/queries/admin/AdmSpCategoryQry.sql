Select * From AdmSpCategory Order By ID
