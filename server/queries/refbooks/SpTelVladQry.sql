Select * From SpTelVlad
