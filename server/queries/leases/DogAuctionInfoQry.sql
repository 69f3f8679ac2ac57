Select Top 1 a.ID, a.AuctionNum, a.Dat, a.RequestEndDat, b.Bidder_ID as WinnerID,
       Cast(IsNull(u.FullName, b.BidderName) as varchar(900)) as WinnerName, b.FinalSum, a.AdvanceSum,
       Cast(b.FinalSum - IsNull(a.AdvanceSum, 0) As Numeric(14,2)) as BalancePayment, b.PlatDat,
       b.Envoy_ID as EnvoyID, e.FullName as EnvoyName
  From Auction a
  Inner Join SpAuctionState s On s.ID = a.SpAuctionState_ID And s.WorkName = 'Held'
  Left Join AuctionBidder b On b.Auction_ID = a.ID And b.IsWinner = 'Y'
  Left Join UrFiz u On u.ID = b.Bidder_ID
  Left Join UrFiz e On e.ID = b.Envoy_ID
 Where Exists(Select t.ID From SpAuctionDogType t
               Where t.SpAuctionPravo_ID = a.SpAuctionPravo_ID And t.SpArDogType_ID = Cast(:ArDogType_ID as int))
   And a.Key_ID = Cast(:Key_ID as int) And a.Dat <= :DAT
 Order By a.Dat Desc, a.ID Desc
