select IsClosed from Arenda where ID = :ID and :T = 'Arenda'
union all
select IsClosed from LArenda where ID = :ID and :T = 'LArenda'
