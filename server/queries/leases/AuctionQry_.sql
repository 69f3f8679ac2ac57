Select * From Auction
