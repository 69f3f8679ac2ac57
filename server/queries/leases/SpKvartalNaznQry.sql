Select * From SpKvartalNazn
