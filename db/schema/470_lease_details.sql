-- Contract sums, credits, auctions, land-use purposes and contract numbering.

-- Planned rent sums of property contracts; Key_ID is the main contract, Arenda_ID the agreement of the row.
create table ArSum (
  ID                         integer primary key,
  Key_ID                     integer,
  Arenda_ID                  integer,
  ArSum                      numeric(18,2),
  ArLgotSum                  numeric(18,2),
  ArDatSum                   timestamp,
  BegDat                     timestamp,
  EndDat                     timestamp,
  LastAccess                 timestamp default now(),
  IsManual                   char(1),
  UPlatOper_ID               integer,
  WithNDS                    char(1),
  ArTextSum                  varchar(8000),
  ArSTextSum                 varchar(8000),
  Owners_ID                  integer,
  ForNachPer                 char(1)
);
create index arsum_key_id on ArSum (Key_ID);
create index arsum_arenda_id on ArSum (Arenda_ID);
create index arsum_owners_id on ArSum (Owners_ID);

-- Planned rent sums of land contracts.
create table LArSum (
  ID                         integer primary key,
  Key_ID                     integer,
  Arenda_ID                  integer,
  ArSum                      numeric(18,2),
  ArLgotSum                  numeric(18,2),
  ArDatSum                   timestamp,
  BegDat                     timestamp,
  EndDat                     timestamp,
  LastAccess                 timestamp default now(),
  UPlatOper_ID               integer,
  IsManual                   char(1),
  WithNDS                    char(1),
  ArTextSum                  varchar(8000),
  ArSTextSum                 varchar(8000),
  Owners_ID                  integer
);
create index larsum_key_id on LArSum (Key_ID);
create index larsum_arenda_id on LArSum (Arenda_ID);
create index larsum_owners_id on LArSum (Owners_ID);

-- Planned tax sums of land tax-potential contracts.
create table LArNPSum (
  ID                         integer primary key,
  Key_ID                     integer,
  Arenda_ID                  integer,
  ArSum                      numeric(12,2),
  ArLgotSum                  numeric(12,2),
  ArDatSum                   timestamp,
  BegDat                     timestamp,
  EndDat                     timestamp,
  ArTextSum                  varchar(4096),
  LastAccess                 timestamp default now(),
  ArSTextSum                 varchar(2048)
);
create index larnpsum_key_id on LArNPSum (Key_ID);
create index larnpsum_arenda_id on LArNPSum (Arenda_ID);

-- Base monthly sums of a contract.
create table BaseMonthSum (
  ID                         integer primary key,
  Key_ID                     integer,
  Arenda_ID                  integer,
  ArSum                      numeric(18,2),
  BegDat                     timestamp,
  EndDat                     timestamp,
  ArDatSum                   timestamp,
  LastAccess                 timestamp default now(),
  UPlatOper_ID               integer
);
create index basemonthsum_key_id on BaseMonthSum (Key_ID);
create index basemonthsum_arenda_id on BaseMonthSum (Arenda_ID);

-- Instalment credits granted on a contract.
create table ArCreditSum (
  ID                         integer primary key,
  Key_ID                     integer,
  Arenda_ID                  integer,
  Summa                      numeric(18,2),
  AllSumma                   numeric(18,2),
  Docs_ID                    integer,
  Prim                       varchar(4096),
  LastAccess                 timestamp default now()
);
create index arcreditsum_key_id on ArCreditSum (Key_ID);
create index arcreditsum_arenda_id on ArCreditSum (Arenda_ID);

create table ArCreditPeriod (
  ID                         integer primary key,
  ArCreditSum_ID             integer,
  PercentVal                 numeric(8,4),
  Docs_ID                    integer,
  Prim                       varchar(4096),
  BegDat                     timestamp,
  EndDat                     timestamp,
  LastAccess                 timestamp default now(),
  foreign key (ArCreditSum_ID) references ArCreditSum (ID)
);
create index arcreditperiod_arcreditsum_id on ArCreditPeriod (ArCreditSum_ID);

-- Auctions held for a contract or object (Key_ID).
create table Auction (
  ID                         integer primary key,
  Key_ID                     integer,
  Dat                        timestamp,
  LotNum                     smallint,
  SpAuctionPravo_ID          smallint,
  Years                      smallint,
  AdvanceSum                 numeric(13,2),
  StartSum                   numeric(13,2),
  StartSumComp_ID            integer,
  StartSumDoc_ID             integer,
  StepSum                    numeric(13,2),
  SpAuctionState_ID          smallint,
  SpAuctionStateReason_ID    smallint,
  Prim                       varchar(1024),
  LastAccess                 timestamp default now(),
  StartSumComp               varchar(900),
  SpCom_ID                   integer,
  Auctioneer                 varchar(64),
  CutSum                     numeric(13,2),
  AdvanceDat                 timestamp,
  AuctionNum                 varchar(32),
  SpAuctionWayToSell_ID      integer,
  Docs_ID                    integer,
  AmountSteps                integer,
  RequestBegDat              timestamp,
  RequestEndDat              timestamp,
  SpSeller_ID                integer,
  RequestConsiderDat         timestamp,
  SpAuctionConsiderRes_ID    integer,
  Organizer_ID               integer,
  OrganizerDocs_ID           integer,
  PossibilityInspection      char(1),
  InspectionProcedure        varchar(4096),
  URL                        varchar(1024)
);
create index auction_key_id on Auction (Key_ID);

create table AuctionBidder (
  ID                         integer primary key,
  Auction_ID                 integer,
  RequestDat                 timestamp,
  BidderNum                  smallint,
  Bidder_ID                  integer,
  SpPlatDocType_ID           smallint,
  PlatNum                    varchar(32),
  PlatDat                    timestamp,
  FinalSum                   numeric(13,2),
  IsWinner                   char(1),
  IsRecallRequest            char(1),
  Prim                       varchar(1024),
  LastAccess                 timestamp default now(),
  BidderName                 varchar(900),
  IsDeny                     char(1),
  RequestNum                 varchar(32),
  BidderRegNum               integer,
  Envoy_ID                   integer,
  EnvoyDocs_ID               integer,
  SpAuctionDiscReason_ID     integer,
  Score                      integer,
  UrFiz_ID                   integer,
  foreign key (Auction_ID) references Auction (ID)
);
create index auctionbidder_auction_id on AuctionBidder (Auction_ID);
create index auctionbidder_bidder_id on AuctionBidder (Bidder_ID);

create table AuctionDocsLink (
  ID                         integer primary key,
  Auction_ID                 integer,
  Docs_ID                    integer,
  IsOsn                      char(1),
  LastAccess                 timestamp default now(),
  foreign key (Auction_ID) references Auction (ID)
);
create index auctiondocslink_auction_id on AuctionDocsLink (Auction_ID);
create index auctiondocslink_docs_id on AuctionDocsLink (Docs_ID);


create table LComNazn (
  ID                         integer primary key,
  Key_ID                     integer,
  ArObj_ID                   integer,
  Arenda_ID                  integer,
  SpLComNazn_ID              integer,
  BegDat                     timestamp,
  EndDat                     timestamp,
  LastAccess                 timestamp default now()
);
create index lcomnazn_key_id on LComNazn (Key_ID);
create index lcomnazn_arobj_id on LComNazn (ArObj_ID);

-- Contract numbers given back, reused before the counter moves on.
create table DogTypeCategoryNumHole (
  ID                         integer primary key,
  SpDogTypeCategoryNumCounter_ID integer,
  SimpleNumber               integer not null,
  User_ID                    integer,
  AddDat                     timestamp default now()
);
create index dogtypecategorynumhole_counter_number on DogTypeCategoryNumHole (SpDogTypeCategoryNumCounter_ID, SimpleNumber);

-- Numbers held by a session while a contract or register card is being saved.
create table ObjectLock (
  ID                         integer primary key,
  Object                     varchar(256),
  Session_ID                 varchar(255),
  User_ID                    integer,
  AddDat                     timestamp default now()
);
create unique index objectlock_object on ObjectLock (Object);
