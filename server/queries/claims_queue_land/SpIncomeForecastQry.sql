Select * From SpIncomeForecast Order By Name
