Select * From SpAuctionWayToSell
