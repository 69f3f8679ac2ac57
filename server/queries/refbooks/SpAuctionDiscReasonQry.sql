Select * From SpAuctionDiscReason Order By ID
