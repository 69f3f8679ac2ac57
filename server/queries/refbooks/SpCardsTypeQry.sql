Select * From SpCardsType Order By ID
