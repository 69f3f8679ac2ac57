Select * From SpKvartalNaznK
