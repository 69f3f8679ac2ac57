-- The premises cards (register 2) and the land plots' cards (register 20) offer the auctions of the
-- record as a page: its own ones, and below them, only to look at, those of the contracts letting it.
-- The premises card has the page in its own design; the plot's layout places it after the maps.
INSERT INTO design.ReestrDockLinks (ID, Reestr_ID, SpDocks_ID, ShowTitle) VALUES
 (13100, 2, 21, false), (13101, 20, 21, false);
-- the plot's pages gain the auctions after its maps
UPDATE design.DockLayouts SET Layout = convert_to(replace(convert_from(Layout, 'UTF8'),
    E'      object Map_DockPanel: TOrmelDockPanel\r\n      end\r\n',
    E'      object Map_DockPanel: TOrmelDockPanel\r\n      end\r\n      object Auction_DockPanel: TOrmelDockPanel\r\n      end\r\n'), 'UTF8')
 WHERE ID = 6440;
UPDATE design.DockLayouts SET LayoutDef = Layout WHERE ID = 6440;
-- Premises 125 (let by auction under 130/2023-014) was offered again for the next term; plot 201 had
-- an auction of its own before the one of its lease.
INSERT INTO Auction (ID, Key_ID, Dat, LotNum, AuctionNum, SpAuctionPravo_ID, SpAuctionState_ID, SpAuctionWayToSell_ID, Years,
                     StartSum, StepSum, AdvanceSum, RequestBegDat, RequestEndDat, Prim) VALUES
  (13100, 125, '2026-03-02', 1, 'А-2026/02', 1, 1, 1, 5, 120000.00, 6000.00, 24000.00, '2026-02-01', '2026-02-25',
   'Право аренды помещения на новый срок'),
  (13101, 201, '2022-11-15', 2, 'ЗУ-2022/11', 1, 3, 1, 3, 55000.00, 2750.00, 11000.00, '2022-10-10', '2022-11-10',
   'Аукцион не состоялся: нет заявок');
