-- The accounting staff hold the auctions of the premises they sell; the auctions of a lease right are the
-- lease department's. Their group's right on the premises' auctions is given per purpose: "Право
-- собственности" only, so an auction of a lease right (premises 125) is only shown to them and may not be
-- given that purpose, while the sale of the store room 126 is theirs.
INSERT INTO AdmSpUserRights (ID, Main_ID, Parent_ID, Name, WorkName, SpReestr_ID, AdmSpMainOper_ID, SpState_ID, AdmSpOper_ID, TableName, SpTableName, Icon_ID, WithBase) VALUES
 (13880, 13880, NULL, 'Аукционы нежилых помещений', 'Reestr2Auction', 2, NULL, NULL, NULL, 'Auction', NULL, 26, 1),
 (13881, 13880, 13880, 'Изменение актуальных по целям', 'Reestr2AuctionEdit', 2, 2, 2, NULL, 'Auction', 'SpAuctionPravo', 27, 1),
 (13882, 13880, 13880, 'Добавление по целям', 'Reestr2AuctionAdd', 2, 3, NULL, NULL, 'Auction', 'SpAuctionPravo', 28, 1),
 (13883, 13880, 13880, 'Удаление по целям', 'Reestr2AuctionDelete', 2, 5, NULL, NULL, 'Auction', 'SpAuctionPravo', 29, 1);
-- A question without a table finds every grant of its register, mode and state: petrov, personally denied
-- editing actual premises, is denied the auctions' editing too, and the adding and deleting of auctions, which
-- only the server asks for (in any base), are given in base 0 so that they give nobody premises to add.
INSERT INTO AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, Sp_ID, IsDeny, SpBase_ID, AddUser_ID, AddDat) VALUES
 (13880, 2, 13881, 2, 'N', 1, 1, now()),
 (13881, 2, 13882, 2, 'N', 0, 1, now()),
 (13882, 2, 13883, 2, 'N', 0, 1, now()),
 (13883, 4, 13881, 2, 'Y', 1, 1, now());
-- the store room 126 is put up for sale
INSERT INTO Auction (ID, Key_ID, Dat, LotNum, AuctionNum, SpAuctionPravo_ID, SpAuctionState_ID, SpAuctionWayToSell_ID,
                     StartSum, StepSum, AdvanceSum, RequestBegDat, RequestEndDat, Prim) VALUES
  (13880, 126, '2026-06-15', 1, 'П-2026/06', 2, 1, 1, 2400000.00, 120000.00, 480000.00, '2026-05-04', '2026-06-05',
   'Продажа помещения склада');
