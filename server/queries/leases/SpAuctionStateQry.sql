Select * From SpAuctionState
