Select x.*, sd.NDoc as StartSumNDoc, sd.DDoc as StartSumDDoc, cast(0 as int) as Linked,
       Cast(Round(x.AdvanceSum * 100 / NullIf(x.StartSum, 0), 2) as numeric(18,2)) as AdvancePercent, w.FinalSum,
       Cast(Round(x.StepSum * 100 / NullIf(x.StartSum, 0), 2) as numeric(18,2)) as StepPercent,
       od.NDoc as OrganizerNDoc, od.DDoc as OrganizerDDoc, ou.FullName as OrganizerName
  From Auction x
  Left Join Docs sd On sd.ID = x.StartSumDoc_ID
  Left Join Docs od On od.ID = x.OrganizerDocs_ID
  Left Join UrFiz ou On ou.ID = x.Organizer_ID
  Left Join AuctionBidder w On w.ID = (Select Min(b.ID) From AuctionBidder b Where b.Auction_ID = x.ID And b.IsWinner = 'Y')
 Where x.Key_ID = cast(:Key_ID as int)
 Order By x.Dat Desc, x.ID
