Select x.*, u.FullName as EnvoyName, d.NDoc as EnvoyNDoc, d.DDoc as EnvoyDDoc
  From AuctionBidder x
  Left Join UrFiz u On u.ID = x.Envoy_ID
  Left Join Docs d On d.ID = x.EnvoyDocs_ID
 Where x.Auction_ID = cast(:AUCTION_ID as int)
 Order By x.BidderNum, x.ID
