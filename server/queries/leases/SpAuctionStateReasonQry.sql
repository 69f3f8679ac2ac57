Select * From SpAuctionStateReason
