Select * From AdmSpType Order By ID
