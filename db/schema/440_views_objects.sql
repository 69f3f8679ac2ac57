-- Views over the object and subject tables. "Current" means today lies within BegDat..EndDat, an empty
-- bound being open.

-- Every id of the shared card space, whatever table holds it.
CREATE VIEW AllIDView AS
  SELECT ID FROM Appart
  UNION ALL SELECT ID FROM Land
  UNION ALL SELECT ID FROM Build
  UNION ALL SELECT ID FROM Cards
  UNION ALL SELECT ID FROM UrFiz;

-- Own registry numbers of a card (Linked 0) and those of its main object whose periods do not overlap
-- any of its own (Linked 1); linked rows are shown, never saved.
CREATE VIEW sysNReestrView AS
  SELECT n.ID, n.Key_ID, n.Docs_ID, n.NReestr, n.DReestr, n.BegDat, n.EndDat, n.Prim, n.LastAccess,
         n.SimpleNumber, n.SpReestrCategoryNum_ID, n.UrFiz_ID,
         0 AS Linked, CAST(NULL AS varchar(55)) AS LinkedName, CAST(NULL AS integer) AS LinkedCardID
    FROM NReestr n
  UNION ALL
  SELECT m.ID, a.ID, m.Docs_ID, m.NReestr, m.DReestr, m.BegDat, m.EndDat, m.Prim, m.LastAccess,
         m.SimpleNumber, m.SpReestrCategoryNum_ID, m.UrFiz_ID,
         1, CAST('Основной объект (код: ' || a.MainObj_ID || ')' AS varchar(55)), a.MainObj_ID
    FROM Appart a
    JOIN NReestr m ON m.Key_ID = a.MainObj_ID
   WHERE a.MainObj_ID IS NOT NULL AND a.MainObj_ID <> a.ID
     AND NOT EXISTS (
       SELECT 1 FROM NReestr o
        WHERE o.Key_ID = a.ID
          AND coalesce(o.BegDat, timestamp '1900-01-01') <= coalesce(m.EndDat, timestamp '2079-01-01')
          AND coalesce(m.BegDat, timestamp '1900-01-01') <= coalesce(o.EndDat, timestamp '2079-01-01'));

-- The current balance holder (owner kind 1) of each card: the latest current row of a real subject.
CREATE VIEW SysOwnersBalansTekView AS
  SELECT DISTINCT ON (o.Key_ID) o.*
    FROM Owners o
   WHERE o.SpOwnerType_ID = 1 AND coalesce(o.IsDel, 'N') <> 'Y' AND o.SpOwner_ID >= 0
     AND coalesce(o.BegDat, timestamp '1900-01-01') <= current_date
     AND coalesce(o.EndDat, timestamp '2079-01-01') >= current_date
   ORDER BY o.Key_ID, o.BegDat DESC NULLS LAST, o.ID DESC;

-- Every accounting object (premises, property objects and land plots) with its main address, current
-- area, current registry number and current sub-register.
CREATE VIEW AllObjectsView AS
  WITH obj AS (
    SELECT a.ID, a.Main_ID, a.Parent_ID, a.MainObj_ID, a.Obj_ID, a.SpBase_ID, a.NKar, a.SpReestr_ID,
           a.SpState_ID, a.IsDel, a.FullName, a.Name, a.BegDat, a.EndDat, a.Kadastr, a.SpKvartal_ID, a.KNum,
           a.KNumDat, CAST(a.Prim AS text) AS Prim, CAST(a.OtherInfo AS text) AS OtherInfo, a.IsSMBusiness, a.IsNoReg,
           CAST(a.SpCreateReason_ID AS integer) AS SpCreateReason_ID, CAST(a.SpArhReason_ID AS integer) AS SpArhReason_ID,
           (SELECT sum(k.Val) FROM Koef k
             WHERE k.Key_ID = a.ID AND k.SpKoef_ID = 1 AND k.Arenda_ID IS NULL AND k.ArObj_ID IS NULL
               AND coalesce(k.IsDel, 'N') <> 'Y'
               AND coalesce(k.BegDat, timestamp '1900-01-01') <= current_date
               AND coalesce(k.EndDat, timestamp '2079-01-01') >= current_date) AS S
      FROM Appart a
    UNION ALL
    SELECT l.ID, l.Main_ID, l.Parent_ID, CAST(NULL AS integer), l.Obj_ID, l.SpBase_ID, l.NKar, l.SpReestr_ID,
           l.SpState_ID, l.IsDel, CAST(l.Descript AS varchar(8000)), CAST(NULL AS varchar(1024)), l.BegDat,
           l.EndDat, l.Kadastr, l.SpKvartal_ID, CAST(l.KNum AS varchar(128)),
           l.KNumDat, CAST(l.Prim AS text), CAST(l.OtherInfo AS text), l.IsSMBusiness, l.IsNoReg,
           CAST(l.SpCreateReason_ID AS integer), CAST(l.SpArhReason_ID AS integer),
           (SELECT sum(k.Val) FROM LKoef k
             WHERE k.Key_ID = l.ID AND k.SpKoef_ID = 1 AND k.Arenda_ID IS NULL AND k.ArObj_ID IS NULL
               AND coalesce(k.IsDel, 'N') <> 'Y'
               AND coalesce(k.BegDat, timestamp '1900-01-01') <= current_date
               AND coalesce(k.EndDat, timestamp '2079-01-01') >= current_date)
      FROM Land l
  )
  SELECT o.ID, o.Main_ID, o.Parent_ID, o.MainObj_ID, o.Obj_ID, o.SpBase_ID, o.NKar, o.SpReestr_ID,
         CAST(o.S AS numeric(18,4)) AS S, pr.SpPodReestr_ID, o.IsDel, o.FullName, o.Name,
         ad.SpAdrType_ID, ad.SpGorod_ID, ad.PostIndex, ad.SpArea_ID, ad.SpNP_ID, ad.SpRai_ID, ad.SpStreet_ID,
         ad.Dom, ad.Litera, ad.Korpus, ad.Kv, ad.Room, ad.AdrOther, ad.DopField1, ad.DopField2,
         o.SpState_ID, o.BegDat, o.EndDat, nr.NReestr, nr.DReestr, o.Kadastr, o.SpKvartal_ID, o.KNum,
         -- what the sub-object search of the objects-and-plots filter tests on any object of a chain
         o.KNumDat, o.Prim, o.OtherInfo, o.IsSMBusiness, o.IsNoReg, o.SpCreateReason_ID, o.SpArhReason_ID
    FROM obj o
    LEFT JOIN LATERAL (
      SELECT * FROM Adr
       WHERE Adr.Key_ID = o.ID AND Adr.SpAdrType_ID = 0 AND coalesce(Adr.IsDel, 'N') <> 'Y'
       ORDER BY Adr.ID LIMIT 1) ad ON true
    LEFT JOIN LATERAL (
      SELECT p.SpPodReestr_ID FROM PodReestr p
       WHERE p.Key_ID = o.ID
         AND coalesce(p.BegDat, timestamp '1900-01-01') <= current_date
         AND coalesce(p.EndDat, timestamp '2079-01-01') >= current_date
       ORDER BY p.BegDat DESC NULLS LAST, p.ID DESC LIMIT 1) pr ON true
    LEFT JOIN LATERAL (
      SELECT n.NReestr, n.DReestr FROM sysNReestrView n
       WHERE n.Key_ID = o.ID
         AND coalesce(n.BegDat, timestamp '1900-01-01') <= current_date
         AND coalesce(n.EndDat, timestamp '2079-01-01') >= current_date
       ORDER BY n.Linked, n.BegDat DESC NULLS LAST, n.ID DESC LIMIT 1) nr ON true;

-- Premises and land plots in one list (checks of cadastral numbers across both).
CREATE VIEW AppartLandView AS
  SELECT a.ID, a.Main_ID, a.Parent_ID, a.Obj_ID, a.SpReestr_ID, a.SpBase_ID, a.SpState_ID, a.BegDat,
         a.EndDat, a.NKar, a.FullName, a.Name, a.SpKvartal_ID, a.KNum, a.KNum2, a.Kadastr, a.IsDel,
         a.KNumDat, CAST(a.Prim AS text) AS Prim, CAST(a.OtherInfo AS text) AS OtherInfo, a.IsSMBusiness, a.IsNoReg,
         CAST(a.SpCreateReason_ID AS integer) AS SpCreateReason_ID, CAST(a.SpArhReason_ID AS integer) AS SpArhReason_ID,
         CAST(a.NormalKNum AS text) AS NormalKNum
    FROM Appart a
  UNION ALL
  SELECT l.ID, l.Main_ID, l.Parent_ID, l.Obj_ID, l.SpReestr_ID, l.SpBase_ID, l.SpState_ID, l.BegDat,
         l.EndDat, l.NKar, CAST(l.Descript AS varchar(8000)), CAST(NULL AS varchar(1024)), l.SpKvartal_ID,
         CAST(l.KNum AS varchar(128)), CAST(NULL AS varchar(32)), l.Kadastr, l.IsDel,
         l.KNumDat, CAST(l.Prim AS text), CAST(l.OtherInfo AS text), l.IsSMBusiness, l.IsNoReg,
         CAST(l.SpCreateReason_ID AS integer), CAST(l.SpArhReason_ID AS integer), CAST(l.NormalKNum AS text)
    FROM Land l;

-- Coefficients of property objects and land plots in one list (IsLand 'Y' for land).
create view AllKoefView as
select ID, Key_ID, Arenda_ID, ArObj_ID, Owners_ID, SpKoef_ID, Val, S, BegDat, EndDat, OnDat,
       sysSpGroup_ID, IsDel, LastAccess, 'N'::char(1) as IsLand
  from Koef
union all
select ID, Key_ID, Arenda_ID, ArObj_ID, Owners_ID, SpKoef_ID, Val, S, BegDat, EndDat, OnDat,
       sysSpGroup_ID, IsDel, LastAccess, 'Y'::char(1)
  from LKoef;
