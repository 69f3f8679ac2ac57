Select * From SpKvartal
