Select x.ID, x.Auction_ID, x.RequestDat, x.BidderNum, x.Bidder_ID, x.SpPlatDocType_ID, x.PlatNum, x.PlatDat, x.FinalSum,
       x.IsWinner, x.IsRecallRequest, x.Prim, x.LastAccess,
       Cast(Coalesce(bu.FullName, x.BidderName) as varchar(900)) as BidderName,
       x.IsDeny, x.RequestNum, x.BidderRegNum, x.Envoy_ID, x.EnvoyDocs_ID, x.SpAuctionDiscReason_ID, x.Score, x.UrFiz_ID,
       u.FullName as EnvoyName, d.NDoc as EnvoyNDoc, d.DDoc as EnvoyDDoc
  From AuctionBidder x
  Left Join UrFiz bu On bu.ID = x.Bidder_ID
  Left Join UrFiz u On u.ID = x.Envoy_ID
  Left Join Docs d On d.ID = x.EnvoyDocs_ID
 Where x.Auction_ID = cast(:AUCTION_ID as int)
 Order By x.BidderNum, x.ID
