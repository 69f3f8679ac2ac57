Select * From SpAuctionConsiderRes Order By ID
