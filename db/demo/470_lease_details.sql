-- Planned rent sums (monthly for property, quarterly for land), a credit and an auction.

insert into ArSum (ID, Key_ID, Arenda_ID, ArSum, ArLgotSum, ArDatSum, BegDat, EndDat, IsManual, WithNDS, ArTextSum) values
  (1, 1, 1, 12345.67, 12345.67, '2022-03-01', '2022-03-01', '2023-02-28', 'N', 'N', '148 148,04 руб. в год / 12'),
  (2, 1, 8, 13580.24, 13580.24, '2023-03-01', '2023-03-01', null, 'N', 'N', '162 962,88 руб. в год / 12'),
  (3, 2, 2, 8750.00, 8750.00, '2023-07-01', '2023-07-01', null, 'N', 'N', 'Установлена по итогам аукциона'),
  (4, 3, 3, 21000.50, 18900.45, '2021-02-01', '2021-02-01', null, 'N', 'N', 'Льгота 10 %'),
  (5, 4, 4, 4500.00, 4500.00, '2024-01-15', '2024-01-15', null, 'Y', 'N', null),
  (6, 6, 6, 9990.99, 9990.99, '2024-01-01', '2024-01-01', null, 'N', 'N', null),
  (7, 9, 9, 31250.00, 31250.00, '2024-06-01', '2024-06-01', null, 'N', 'N', '375 000,00 руб. в год / 4');

insert into LArSum (ID, Key_ID, Arenda_ID, ArSum, ArLgotSum, ArDatSum, BegDat, EndDat, IsManual, WithNDS, ArTextSum) values
  (101, 700000001, 700000001, 45000.00, 45000.00, '2020-05-12', '2020-05-12', null, 'N', 'N', 'Кадастровая стоимость 9 000 000,00 × 2 % / 4'),
  (102, 700000002, 700000002, 1250.75, 1250.75, '2023-08-01', '2023-08-01', null, 'N', 'N', null),
  (103, 700000003, 700000003, 60300.10, 60300.10, '2022-03-01', '2022-03-01', null, 'N', 'N', null),
  (104, 700000005, 700000005, 11840.00, 11840.00, '2021-04-19', '2021-04-19', null, 'N', 'N', 'Кадастровая стоимость 1 578 666,67 × 3 % / 4'),
  (105, 700000006, 700000006, 5400.00, 5400.00, '2024-07-08', '2024-07-08', null, 'N', 'N', null);

insert into BaseMonthSum (ID, Key_ID, Arenda_ID, ArSum, BegDat, EndDat, ArDatSum) values
  (1, 2, 2, 8750.00, '2023-07-01', null, '2023-07-01');

insert into ArCreditSum (ID, Key_ID, Arenda_ID, Summa, AllSumma, Prim) values
  (1, 3, 3, 63001.50, 63001.50, 'Рассрочка погашения задолженности за 2023 год');
insert into ArCreditPeriod (ID, ArCreditSum_ID, PercentVal, BegDat, EndDat, Prim) values
  (1, 1, 7.5, '2024-01-01', '2024-12-31', 'Ключевая ставка');

insert into Auction (ID, Key_ID, Dat, LotNum, AuctionNum, SpAuctionPravo_ID, SpAuctionState_ID, SpAuctionWayToSell_ID, Years,
                     StartSum, StepSum, AdvanceSum, RequestBegDat, RequestEndDat, Prim) values
  (1, 2, '2023-06-01', 1, 'А-2023/05', 1, 2, 1, 3, 96000.00, 4800.00, 19200.00, '2023-05-01', '2023-05-25', 'Право аренды помещения');
insert into AuctionBidder (ID, Auction_ID, RequestDat, BidderNum, Bidder_ID, FinalSum, IsWinner, IsRecallRequest, IsDeny, RequestNum) values
  (1, 1, '2023-05-10', 1, 301, 105000.00, 'Y', 'N', 'N', '1'),
  (2, 1, '2023-05-20', 2, 307, 100800.00, 'N', 'N', 'N', '2');
-- The land lease 157/2023-044 was let by auction of the lease right to its plot.
insert into Auction (ID, Key_ID, Dat, LotNum, AuctionNum, SpAuctionPravo_ID, SpAuctionState_ID, SpAuctionWayToSell_ID, Years,
                     StartSum, StepSum, AdvanceSum, RequestBegDat, RequestEndDat, Prim) values
  (2, 700000002, '2023-07-14', 1, 'ЗУ-2023/07', 1, 2, 1, 3, 60000.00, 3000.00, 12000.00, '2023-06-10', '2023-07-10', 'Право аренды земельного участка под огород');
insert into AuctionBidder (ID, Auction_ID, RequestDat, BidderNum, Bidder_ID, FinalSum, IsWinner, IsRecallRequest, IsDeny, RequestNum) values
  (3, 2, '2023-06-20', 1, 309, 66000.00, 'Y', 'N', 'N', '1'),
  (4, 2, '2023-07-05', 2, 310, 63000.00, 'N', 'N', 'N', '2');

insert into LNazn (ID, Key_ID, Arenda_ID, ArObj_ID, SpLNazn_ID, BegDat, EndDat, Dolja_Up, Dolja_Down, Val) values
  (1, 200, 700000001, 10, 1, '2020-05-12', null, 1, 1, 1500.00),
  (2, 202, 700000003, 12, 2, '2022-03-01', null, 1, 1, 4200.00);

-- Value zones of the lease objects, a land sub-lease and the purposes of the parts of premises.
insert into Zona (ID, Key_ID, Arenda_ID, ArObj_ID, SpZona_ID, BegDat, EndDat) values
  (1, 121, 1, 1, 1, '2022-01-01', null),
  (2, 125, 2, 3, 2, '2023-02-01', null),
  (3, 130, 5, 6, 3, '2019-01-01', null);
insert into LSubAr (ID, ArSubj_ID, ArObj_ID, S, K, SpLNazn_ID, NaznVal, Dolja_Up, Dolja_Down, IsDel) values
  (1, 10, 10, 120.00, 1.00, 1, 1500.00, 1, 4, 'N');
insert into Nazn (ID, Parts_ID, SpNazn_ID, Val, BegDat, Arenda_ID, ArObj_ID) values
  (1, 140, 1, 1.20, '2022-01-01', 1, 1),
  (2, 141, 3, 0.80, '2022-01-01', 1, 1);

-- The state registration of a land contract requested from the registry office.
insert into RegRosreestr (ID, UFSKKDirectionDat, PreDeliveryDat, RequestNum, ReceiptNum, AdmUsers_ID_Registrator, Prim) values
  (1, '2023-03-10', '2023-03-24', '61-0-1-23/3001/2023-512', 'КУВД-001/2023-11873', 4, 'Направлено через МФЦ'),
  (2, '2024-02-05', '2024-02-19', '61-0-1-24/3002/2024-087', 'КУВД-001/2024-01544', 3, null);
insert into RegRosreestrDog (ID, RegRosreestr_ID, Arenda_ID) values (1, 1, 700000002), (2, 2, 700000001);

-- Each contract document shows the planned sum in force from its own date, the base month sum and
-- the instalment it set up, as the contract card keeps them.
update Arenda a set ArSum = s.ArSum, ArLgotSum = s.ArLgotSum, ArDatSum = s.ArDatSum, ArTextSum = s.ArTextSum,
       ArBegDatSum = s.BegDat, ArEndDatSum = s.EndDat
  from ArSum s where s.Arenda_ID = a.ID;
update LArenda a set ArSum = s.ArSum, ArLgotSum = s.ArLgotSum, ArDatSum = s.ArDatSum, ArTextSum = s.ArTextSum,
       ArBegDatSum = s.BegDat, ArEndDatSum = s.EndDat
  from LArSum s where s.Arenda_ID = a.ID;
update Arenda a set BMSum = b.ArSum, BMSumDat = b.ArDatSum, BMSumBegDat = b.BegDat, BMSumEndDat = b.EndDat
  from BaseMonthSum b where b.Arenda_ID = a.ID;
update Arenda a set ArCreditSum = c.Summa, ArCreditSumDat = '2024-01-01', ArCreditTextSum = c.Prim
  from ArCreditSum c where c.Arenda_ID = a.ID;
update Arenda set FullBegSum = 96000.00, FullSumBegDat = '2023-07-01', FullSumEndDat = '2026-06-30',
       FullBegTextSum = 'Начальная годовая плата по итогам аукциона А-2023/05'
 where ID = 2;

-- The parts of premises the first property lease lets: its objects' rooms as the contract took them, with
-- their areas and purposes, so that a sub-lease row can be given the part its subject rents.
INSERT INTO Parts (ID, Key_ID, Arenda_ID, ArObj_ID, SpPartsName_ID) VALUES
  (952001, 121, 1, 1, 1),
  (952002, 121, 1, 1, 2),
  (952003, 122, 1, 2, 1);
INSERT INTO Koef (ID, Key_ID, Arenda_ID, ArObj_ID, SpKoef_ID, Val, BegDat, EndDat) VALUES
  (952001, 952001, 1, 1, 3, 52.4, timestamp '2022-03-01', NULL),
  (952002, 952002, 1, 1, 3, 11.8, timestamp '2022-03-01', NULL),
  (952003, 952003, 1, 2, 3, 24.0, timestamp '2023-03-01', NULL);
INSERT INTO PartsNazn (ID, Parts_ID, SpNazn_ID, Val, BegDat, Arenda_ID, ArObj_ID) VALUES
  (952001, 952001, 1, 1.2, timestamp '2022-03-01', 1, 1),
  (952002, 952002, 1, 1.2, timestamp '2022-03-01', 1, 1),
  (952003, 952003, 2, 1.5, timestamp '2023-03-01', 1, 2);

-- The plot of the pavilion lease (157/2024-051) keeps its registered area and a cadastral cost of its own,
-- which the contract object takes over by "Импорт из карточки объекта".
INSERT INTO LKoef (ID, Key_ID, SpKoef_ID, Val, BegDat, EndDat, ArObj_ID) VALUES
  (113, 205, 14, 1275, timestamp '2011-05-20', NULL, NULL);
INSERT INTO Cost (ID, Key_ID, SpCost_ID, ForCost_ID, Summa, Dat_In, Docs_ID) VALUES
  (43, 205, 3, 3, 1912500.0, timestamp '2022-01-01', NULL),
  (44, 205, 3, 3, 2104000.0, timestamp '2024-01-01', NULL);

-- The basis of the land lease 157/2020-012 and the commission that agreed it, on its card's pages.
INSERT INTO Docs (ID, Key_ID, NDoc, DDoc, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID, SpDocState_ID, Name, IsDel, User_ID, ChangeDat, AddUser_ID, AddDat) VALUES
  (955001, 700000001, '412-п', timestamp '2020-04-28', 3, 1, 1, 1, 'Постановление о предоставлении земельного участка в аренду', 'N', 1, timestamp '2020-04-28', 1, timestamp '2020-04-28'),
  (955002, 700000001, '61:44:0050602:118-61/001/2020-2', timestamp '2020-06-03', 5, 1, 1, 1, 'Выписка о государственной регистрации договора аренды', 'N', 1, timestamp '2020-06-03', 1, timestamp '2020-06-03');
insert into Com (ID, Key_ID, Num, Dat, Result, Content, SpQType_ID, IsRemovedControl, User_ID, ChangeDat, IsDel) values
  (955001, 700000001, '7', '2020-04-21', 'Согласовать предоставление участка в аренду', 'О предоставлении земельного участка под склад', 2, 'N', 1, '2020-04-21', 'N');
