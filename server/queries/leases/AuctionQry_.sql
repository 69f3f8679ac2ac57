-- the record's own auctions, then (Linked = 1, shown read-only) those held for the contracts the record is an object of
Select x.ID, x.Key_ID, x.Dat, x.LotNum, x.SpAuctionPravo_ID, x.Years, x.AdvanceSum, x.StartSum, x.StartSumComp_ID,
       x.StartSumDoc_ID, x.StepSum, x.SpAuctionState_ID, x.SpAuctionStateReason_ID, x.Prim, x.LastAccess, x.SpCom_ID,
       x.Auctioneer, x.CutSum, x.AdvanceDat, x.AuctionNum, x.SpAuctionWayToSell_ID, x.Docs_ID, x.AmountSteps,
       x.RequestBegDat, x.RequestEndDat, x.SpSeller_ID, x.RequestConsiderDat, x.SpAuctionConsiderRes_ID,
       x.Organizer_ID, x.OrganizerDocs_ID, x.PossibilityInspection, x.InspectionProcedure, x.URL,
       -- the appraiser by its full name as the subjects register keeps it; the text typed for one not registered
       Coalesce(sc.FullName, x.StartSumComp) as StartSumComp, sd.NDoc as StartSumNDoc, sd.DDoc as StartSumDDoc,
       cast(Case When x.Key_ID = cast(:Key_ID as int) Then 0 Else 1 End as int) as Linked,
       Cast(Round(x.AdvanceSum * 100 / NullIf(x.StartSum, 0), 2) as numeric(18,2)) as AdvancePercent, w.FinalSum,
       Cast(Round(x.StepSum * 100 / NullIf(x.StartSum, 0), 2) as numeric(18,2)) as StepPercent,
       od.NDoc as OrganizerNDoc, od.DDoc as OrganizerDDoc, ou.FullName as OrganizerName
  From Auction x
  Left Join Docs sd On sd.ID = x.StartSumDoc_ID
  Left Join Docs od On od.ID = x.OrganizerDocs_ID
  Left Join UrFiz ou On ou.ID = x.Organizer_ID
  Left Join UrFiz sc On sc.ID = x.StartSumComp_ID
  -- of two winners (kept from before one was enforced) the one the auction's import takes: the last in the bidders' order
  Left Join AuctionBidder w On w.ID = (Select b.ID From AuctionBidder b Where b.Auction_ID = x.ID And b.IsWinner = 'Y'
                                        Order By b.BidderNum Desc Nulls First, b.ID Desc Limit 1)
 Where (x.Key_ID = cast(:Key_ID as int)
    -- Exists, not a join: an object listed twice in a contract (two periods) still shows its auction once
    Or Exists(Select o.ID From ArObj o Where o.Key_ID = x.Key_ID And o.Obj_ID = cast(:Key_ID as int)
                                        And IsNull(o.IsDel, 'N') <> 'Y')
       -- contracts and objects number apart: a contract's own key may equal some object's
       And Not Exists(Select a.ID From Arenda a Where a.Main_ID = cast(:Key_ID as int))
       And Not Exists(Select a.ID From LArenda a Where a.Main_ID = cast(:Key_ID as int)))
 Order By Linked, x.Dat Desc, x.ID
