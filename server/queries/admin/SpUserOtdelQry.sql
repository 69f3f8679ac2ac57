Select * From AdmSpUserOtdel
