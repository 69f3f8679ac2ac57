-- The garage (premises 124) was offered by auction on its own; of its three bidders one won, one withdrew
-- its application and one was not admitted, its advance unpaid. Inspection by appointment.
INSERT INTO Auction (ID, Key_ID, Dat, LotNum, AuctionNum, SpAuctionPravo_ID, SpAuctionState_ID, SpAuctionWayToSell_ID, Years,
                     StartSum, StepSum, AdvanceSum, AmountSteps, AdvanceDat, RequestBegDat, RequestEndDat, RequestConsiderDat,
                     Auctioneer, Organizer_ID, PossibilityInspection, InspectionProcedure, Prim) VALUES
  (15080, 124, '2025-09-15', 1, 'А-2025/09', 1, 2, 1, 5, 48000.00, 2400.00, 9600.00, 3, '2025-09-05', '2025-08-01',
   '2025-09-01', '2025-09-08', 'Кравцова Л. А.', 301, 'Y', 'По вторникам с 10 до 12 часов по предварительной записи',
   'Право аренды гаража на 5 лет');
INSERT INTO AuctionBidder (ID, Auction_ID, RequestNum, RequestDat, BidderNum, Bidder_ID, SpPlatDocType_ID, PlatNum, PlatDat, FinalSum,
                           IsWinner, IsDeny, IsRecallRequest, Prim) VALUES
  (15080, 15080, '1', '2025-08-12', 1, 307, 1, '118', '2025-08-14', 55200.00, 'Y', 'N', 'N', null),
  (15081, 15080, '2', '2025-08-20', 2, 309, 1, '204', '2025-08-21', null, 'N', 'Y', 'Y', 'Заявка отозвана 28.08.2025'),
  (15082, 15080, '3', '2025-08-29', 3, 310, null, null, null, null, 'N', 'Y', 'N', 'Задаток не внесен');
