-- Individual penalty and interest rates of a contract are its coefficients: their rounding, day rule and
-- whether they replace the interest; a rate may be given for one subject of the contract only.
alter table Koef add column UrFiz_ID integer;
alter table LKoef add column UrFiz_ID integer;

create or replace view AllKoefView as
select ID, Key_ID, Arenda_ID, ArObj_ID, Owners_ID, SpKoef_ID, Val, S, BegDat, EndDat, OnDat,
       sysSpGroup_ID, IsDel, LastAccess, 'N'::char(1) as IsLand, RoundedTo, UVvicePE, Equal_Parts, FixStavkaOnRDat,
       UrFiz_ID
  from Koef
union all
select ID, Key_ID, Arenda_ID, ArObj_ID, Owners_ID, SpKoef_ID, Val, S, BegDat, EndDat, OnDat,
       sysSpGroup_ID, IsDel, LastAccess, 'Y'::char(1), RoundedTo, UVvicePE, Equal_Parts, FixStavkaOnRDat, UrFiz_ID
  from LKoef;
