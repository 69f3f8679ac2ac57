Select * From SpPoluchType Order By ID
