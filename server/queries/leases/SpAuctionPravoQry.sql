Select * From SpAuctionPravo
