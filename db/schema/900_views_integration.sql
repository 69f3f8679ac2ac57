-- Views over the tables of several areas. "Current" means today lies within BegDat..EndDat, an empty
-- bound being open.

-- Treasury rows: the balance-holder rows whose subject is the treasury (the constant Kazna_ID, -1 by
-- default: the treasury is no subject of its own).
CREATE VIEW Kazna AS
  SELECT o.*
    FROM Owners o
   WHERE o.SpOwnerType_ID = 1
     AND o.SpOwner_ID = coalesce((SELECT cast(c.Val AS integer) FROM Const c
                                   WHERE c.WorkName = 'Kazna_ID' AND c.Val ~ '^\s*-?\d+\s*$'
                                   ORDER BY c.ID LIMIT 1), -1);

-- The same rows under the name the object card's lease columns and the rent run's contract step read.
CREATE VIEW AllArendaTableView_Table AS
  SELECT * FROM AllArendaTableView;

-- Contracts with their main object and main tenant (the first current IsOsn rows).
CREATE VIEW AllArendaView AS
  SELECT a.ID,
         CAST(coalesce(a.DogNum, '') || CASE WHEN a.DogDat IS NULL THEN '' ELSE ' от ' || to_char(a.DogDat, 'DD.MM.YYYY') END
              AS varchar(256)) AS FullName,
         (SELECT o.Obj_ID FROM ArObj o
           WHERE o.Key_ID = a.Main_ID
             AND coalesce(o.BegDat, timestamp '1900-01-01') <= current_date
             AND coalesce(o.EndDat, timestamp '2079-01-01') >= current_date
           ORDER BY (o.IsOsn = 'Y') DESC, o.ID LIMIT 1) AS Obj_ID,
         a.Group_ID, a.SpArDogType_ID, a.DogNum, a.DogDat,
         (SELECT s.Subj_ID FROM ArSubj s
           WHERE s.Key_ID = a.Main_ID AND s.SpSubjType_ID = 1 AND coalesce(s.IsDel, 'N') <> 'Y'
             AND coalesce(s.BegDat, timestamp '1900-01-01') <= current_date
             AND coalesce(s.EndDat, timestamp '2079-01-01') >= current_date
           ORDER BY s.ID LIMIT 1) AS Subj_ID
    FROM AllArendaTableView a;

-- Every record of every register: objects and land plots, subjects, other cards, contracts, queue
-- entries and land-control checks. JointSpReestr_ID is the register (cfg.SpType id) of the record.
CREATE VIEW AllReestrTableView AS
  WITH rows AS (
    SELECT o.ID, o.Main_ID, o.Parent_ID, CAST(NULL AS integer) AS Group_ID, o.SpBase_ID, o.NKar,
           CAST(o.SpReestr_ID AS integer) AS SpReestr_ID, CAST(o.SpReestr_ID AS integer) AS JointSpReestr_ID,
           o.S, o.SpPodReestr_ID, o.IsDel, CAST(o.FullName AS varchar(8000)) AS FullName,
           CAST(o.Name AS varchar(2048)) AS Name, CAST(o.SpState_ID AS integer) AS SpState_ID, o.BegDat, o.EndDat,
           o.NReestr, o.DReestr, o.KNum, CAST(NULL AS integer) AS SpArDogType_ID,
           CAST(NULL AS integer) AS SpLArDogType_ID, CAST(NULL AS integer) AS SpUNPReestr_ID,
           CAST(NULL AS varchar(64)) AS DogNum, CAST(NULL AS timestamp) AS DogDat
      FROM AllObjectsView o
    UNION ALL
    SELECT u.ID, u.Main_ID, u.Parent_ID, NULL, u.SpBase_ID, u.NKar, u.SpReestr_ID, u.SpReestr_ID, NULL, NULL,
           u.IsDel, u.FullName, u.Name, u.SpState_ID, u.BegDat, u.EndDat,
           n.NReestr, n.DReestr, NULL, NULL, NULL, NULL, NULL, NULL
      FROM UrFiz u
      LEFT JOIN LATERAL (
        SELECT r.NReestr, r.DReestr FROM NReestr r
         WHERE r.Key_ID = u.ID
           AND coalesce(r.BegDat, timestamp '1900-01-01') <= current_date
           AND coalesce(r.EndDat, timestamp '2079-01-01') >= current_date
         ORDER BY r.BegDat DESC NULLS LAST, r.ID DESC LIMIT 1) n ON true
    UNION ALL
    SELECT c.ID, c.Main_ID, c.Parent_ID, NULL, c.SpBase_ID, NULL, c.SpCardsType_ID, c.SpCardsType_ID, NULL, NULL,
           c.IsDel, c.FullName, c.Name, c.SpState_ID, c.BegDat, c.EndDat, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL
      FROM Cards c
    UNION ALL
    SELECT a.ID, a.Main_ID, a.Parent_ID, a.Group_ID, a.SpBase_ID, NULL, a.SpArDogType_ID, a.SpArDogType_ID, NULL, NULL,
           a.IsDel, f.FullName, f.FullName, a.SpState_ID, a.BegDat, a.EndDat, NULL, NULL, NULL,
           CASE WHEN a.IsLand = 'N' THEN a.SpArDogType_ID END, CASE WHEN a.IsLand = 'Y' THEN a.SpArDogType_ID END,
           a.SpUNPReestr_ID, a.DogNum, a.DogDat
      FROM AllArendaTableView a
      JOIN AllArendaView f ON f.ID = a.ID AND f.SpArDogType_ID = a.SpArDogType_ID
    UNION ALL
    SELECT m.ID, m.ID, NULL, NULL, NULL, CAST(m.Number AS varchar(128)), m.SpCMCKind_ID, m.SpCMCKind_ID, NULL, NULL,
           'N', u.FullName, u.Name, m.SpState_ID, m.DatIn, m.DatOut, CAST(m.NReestr AS varchar(128)), NULL, NULL,
           NULL, NULL, NULL, NULL, NULL
      FROM CitizensManyChildren m
      LEFT JOIN UrFiz u ON u.ID = m.UrFiz_ID
    UNION ALL
    SELECT z.ID, z.ID, z.Parent_ID, NULL, NULL, NULL, z.zkSpReestr_ID, z.zkSpReestr_ID, NULL, NULL,
           'N', z.Descript, z.Descript, z.zkSpState_ID, z.BegDat, z.EndDat, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL
      FROM zkMain z
  )
  SELECT r.*,
         CAST(CASE WHEN EXISTS (SELECT 1 FROM Kazna k
                                 WHERE k.Key_ID = r.ID AND coalesce(k.IsDel, 'N') <> 'Y'
                                   AND coalesce(k.BegDat, timestamp '1900-01-01') <= current_date
                                   AND coalesce(k.EndDat, timestamp '2079-01-01') >= current_date)
                   THEN 'Y' ELSE 'N' END AS char(1)) AS InKazna
    FROM rows r;

-- Owner rows of a card with the work name of their kind (Linked 0), and those of its main object
-- (Linked 5) shown on the premises; linked rows are shown, never saved.
CREATE VIEW sysOwnersView AS
  SELECT o.*, t.WorkName, 0 AS Linked, CAST(NULL AS varchar(1030)) AS LinkedName, CAST(NULL AS integer) AS LinkedCardID
    FROM Owners o
    LEFT JOIN SpOwnerType t ON t.ID = o.SpOwnerType_ID
  UNION ALL
  SELECT m.ID, a.ID, m.Docs_ID, m.DocsOut_ID, m.SpOwner_ID, m.SpOwnerType_ID, m.BegDat, m.EndDat, m.Prim,
         m.SpHozVed_ID, m.SpVidSob_ID, m.InvNum, m.BalIn_ID, m.OstIn_ID, m.BalOut_ID, m.OstOut_ID,
         m.buhSpKOSGUIN_ID, m.buhSpKOSGUOUT_ID, m.IsSpisOut, m.Dolja_Up, m.Dolja_Down, m.ForArenda_ID,
         m.SpFamily_ID, m.SpOwnerEndReason_ID, m.IsTemporary, m.IsDel, m.LastAccess, t.WorkName,
         5, CAST('Основной объект (код: ' || a.MainObj_ID || ')' AS varchar(1030)), a.MainObj_ID
    FROM Appart a
    JOIN Owners m ON m.Key_ID = a.MainObj_ID
    LEFT JOIN SpOwnerType t ON t.ID = m.SpOwnerType_ID
   WHERE a.MainObj_ID IS NOT NULL AND a.MainObj_ID <> a.ID;

-- Classification rows of a card (Linked 0) and the main object's emergency classification shown on
-- its premises (Linked 1).
CREATE VIEW sysClassificationView AS
  SELECT c.*, 0 AS Linked, CAST(NULL AS varchar(46)) AS LinkedName, CAST(NULL AS integer) AS LinkedCardID
    FROM Classification c
  UNION ALL
  SELECT m.ID, a.ID, m.SpClassificationCategory_ID, m.SpClassification_ID, m.Docs_ID, m.DocsOut_ID, m.BegDat,
         m.EndDat, m.Prim, m.LastAccess,
         1, CAST('Основной объект (код: ' || a.MainObj_ID || ')' AS varchar(46)), a.MainObj_ID
    FROM Appart a
    JOIN Classification m ON m.Key_ID = a.MainObj_ID
    JOIN SpClassificationCategory k ON k.ID = m.SpClassificationCategory_ID AND k.IsEmergencySystem = 'Y'
   WHERE a.MainObj_ID IS NOT NULL AND a.MainObj_ID <> a.ID;

-- Capital-repair rows of an object (Linked 0) and of its main object (Linked 1).
CREATE VIEW syskrObjView AS
  SELECT k.*, 0 AS Linked, CAST(NULL AS varchar(46)) AS LinkedName, CAST(NULL AS integer) AS LinkedCardID
    FROM krObj k
  UNION ALL
  SELECT m.ID, a.ID, m.krSpReestr_ID, m.krSpSubj_ID, m.Docs_ID, m.BegDat, m.EndDat, m.ChangeUser_ID, m.ChangeDat,
         m.LastAccess, m.Account, m.Prim,
         1, CAST('Основной объект (код: ' || a.MainObj_ID || ')' AS varchar(46)), a.MainObj_ID
    FROM Appart a
    JOIN krObj m ON m.Obj_ID = a.MainObj_ID
   WHERE a.MainObj_ID IS NOT NULL AND a.MainObj_ID <> a.ID
     AND NOT EXISTS (SELECT 1 FROM krObj o WHERE o.Obj_ID = a.ID);

-- Documents of a card with the main record of their card (Main_ID) and, for a contract's documents,
-- its number and date. Linked 0: the card's own documents. The cards of their own id spaces (KeyKind
-- not 0) have no main record and no contract of that number.
CREATE VIEW sysDocsView AS
  SELECT d.*,
         CASE WHEN d.KeyKind = 0 THEN coalesce(r.Main_ID, d.Key_ID) ELSE d.Key_ID END AS Main_ID,
         0 AS Linked, CAST(NULL AS varchar(1030)) AS LinkedName,
         ar.DogNum, ar.DogDat, CAST(NULL AS varchar(512)) AS SubjName, CAST(NULL AS smallint) AS SpHozVed_ID,
         CAST(NULL AS varchar(36)) AS FileViewerGUID, CAST(NULL AS integer) AS FileIDForFileViewer
    FROM Docs d
    LEFT JOIN LATERAL (SELECT v.Main_ID FROM AllReestrTableView v
                        WHERE v.ID = d.Key_ID AND d.KeyKind = 0 ORDER BY v.JointSpReestr_ID LIMIT 1) r ON true
    LEFT JOIN LATERAL (SELECT a.DogNum, a.DogDat FROM AllArendaTableView a
                        WHERE a.ID = CASE WHEN d.KeyKind = 0 THEN coalesce(d.ForArenda_ID, d.Key_ID) ELSE d.ForArenda_ID END
                        LIMIT 1) ar ON true
  UNION ALL
  -- Linked 1: the documents of a land contract's plots, shown with the contract's (under its key) where the
  -- department keeps them together (the constant LShowObjDocsInDog). The key is the contract's own column, so
  -- that a condition on it reaches the contract's index.
  SELECT d.ID, la.ID, d.QADE_ID, d.NDoc, d.DDoc, d.EndDat, d.OutNDoc, d.NKar, d.SpDocNapr_ID, d.SpDocType_ID,
         d.SpDocIst_ID, d.SpDocState_ID, d.Name, d.Prim, d.NReg, d.DReg, d.ItemNum, d.Files_ID, d.SpDocsTemplate_ID,
         d.DELO_ID, d.ForArenda_ID, d.IsDel, d.User_ID, d.ChangeDat, d.AddUser_ID, d.AddDat, d.LastAccess, d.KeyKind,
         la.ID, 1, CAST('Земельный участок (код: ' || o.Obj_ID || ')' AS varchar(1030)),
         la.DogNum, la.DogDat, CAST(NULL AS varchar(512)), CAST(NULL AS smallint), CAST(NULL AS varchar(36)),
         CAST(NULL AS integer)
    FROM Docs d
    JOIN ArObj o ON o.Obj_ID = d.Key_ID AND coalesce(o.IsDel, 'N') <> 'Y'
    JOIN LArenda la ON la.ID = o.Arenda_ID
    JOIN Land l ON l.ID = o.Obj_ID
   WHERE d.KeyKind = 0
     AND coalesce((SELECT c.Val FROM Const c WHERE c.WorkName = 'LShowObjDocsInDog' ORDER BY c.ID LIMIT 1), 'N') = 'Y';

-- Attribute kinds: 1 coefficients, 2 codes, 3 values, 4 dates, 5 marks, 6 classifications. An
-- attribute's id is kind * 100000000 + its book id.
CREATE VIEW sysSpAttributesView AS
  SELECT 1 * 100000000 + k.ID AS ID, 1 AS sysSpAttributesKind_ID, k.ID AS Sp_ID,
         CAST(k.Name AS varchar(256)) AS Name, CAST(k.WorkName AS varchar(256)) AS WorkName, CAST(k.Ur AS integer) AS Ur
    FROM SpKoef k
   WHERE k.Ur IN (2, 8) AND coalesce(k.IsDel, 'N') <> 'Y'
  UNION ALL
  SELECT 2 * 100000000 + c.ID, 2, c.ID, CAST(c.Name AS varchar(256)), CAST(c.WorkName AS varchar(256)), CAST(c.Ur AS integer)
    FROM SpCode c WHERE coalesce(c.IsDel, 'N') <> 'Y'
  UNION ALL
  SELECT 3 * 100000000 + s.ID, 3, s.ID, CAST(s.Name AS varchar(256)), CAST(s.WorkName AS varchar(256)), NULL
    FROM SpCost s
  UNION ALL
  SELECT 4 * 100000000 + d.ID, 4, d.ID, CAST(d.Name AS varchar(256)), CAST(d.WorkName AS varchar(256)), NULL
    FROM SpDateName d
  UNION ALL
  SELECT 5 * 100000000 + m.ID, 5, m.ID, CAST(m.Name AS varchar(256)), CAST(m.WorkName AS varchar(256)), NULL
    FROM SpCheckName m
  UNION ALL
  SELECT 6 * 100000000 + g.ID, 6, g.ID, CAST(g.Name AS varchar(256)), CAST(g.WorkName AS varchar(256)), NULL
    FROM SpClassificationCategory g;

-- Stored attribute values, one row per value row, with the attribute kind and book id; coefficients
-- of land plots and land leases are in LKoef.
CREATE VIEW sysAttributesView AS
  SELECT u.Key_ID, u.Rec_ID, u.sysSpAttributesKind_ID, u.Sp_ID, CAST(u.KoefVal AS numeric(19,8)) AS KoefVal,
         CAST(u.CodeVal AS varchar(4096)) AS CodeVal, CAST(u.Summa AS numeric(20,5)) AS Summa, u.Dat, u.CheckVal,
         u.SpClassification_ID, u.Docs_ID, u.DocsOut_ID, u.BegDat, u.EndDat, u.Prim
    FROM (
    SELECT k.Key_ID, k.ID AS Rec_ID, 1 AS sysSpAttributesKind_ID, CAST(k.SpKoef_ID AS integer) AS Sp_ID,
           k.Val AS KoefVal, CAST(NULL AS varchar(4096)) AS CodeVal, CAST(NULL AS numeric(20,5)) AS Summa,
           CAST(NULL AS timestamp) AS Dat, CAST(NULL AS char(1)) AS CheckVal, CAST(NULL AS integer) AS SpClassification_ID,
           k.Docs_ID, CAST(NULL AS integer) AS DocsOut_ID, k.BegDat, k.EndDat, CAST(k.Prim AS varchar(8000)) AS Prim
      FROM Koef k
     WHERE k.Arenda_ID IS NULL AND k.ArObj_ID IS NULL AND coalesce(k.IsDel, 'N') <> 'Y'
    UNION ALL
    SELECT k.Key_ID, k.ID, 1, CAST(k.SpKoef_ID AS integer), k.Val, NULL, NULL, NULL, NULL, NULL, k.Docs_ID, NULL,
           k.BegDat, k.EndDat, CAST(k.Prim AS varchar(8000))
      FROM LKoef k
     WHERE k.Arenda_ID IS NULL AND k.ArObj_ID IS NULL AND coalesce(k.IsDel, 'N') <> 'Y'
    UNION ALL
    SELECT c.Key_ID, c.ID, 2, CAST(c.SpCode_ID AS integer), NULL, CAST(c.Val AS varchar(4096)), NULL, NULL, NULL, NULL,
           c.Docs_ID, NULL, c.BegDat, c.EndDat, CAST(c.Prim AS varchar(8000))
      FROM Code c WHERE coalesce(c.IsDel, 'N') <> 'Y'
    UNION ALL
    -- an indicator's date is its value's begin as well: the later value ends the earlier one
    SELECT s.Key_ID, s.ID, 3, CAST(s.SpCost_ID AS integer), NULL, NULL, CAST(s.Summa AS numeric(20,5)), s.Dat_In, NULL,
           NULL, s.Docs_ID, NULL, s.Dat_In, NULL, CAST(s.Prim AS varchar(8000))
      FROM Cost s WHERE coalesce(s.IsDel, 'N') <> 'Y'
    UNION ALL
    SELECT d.Key_ID, d.ID, 4, d.SpDateName_ID, NULL, NULL, NULL, d.Dat, NULL, NULL, NULL, NULL, NULL, NULL,
           CAST(d.Prim AS varchar(8000))
      FROM Dates d
    UNION ALL
    SELECT m.Key_ID, m.ID, 5, m.SpCheckName_ID, NULL, NULL, NULL, NULL, CAST('Y' AS char(1)), NULL, NULL, NULL, NULL,
           NULL, CAST(m.Prim AS varchar(8000))
      FROM Checks m
    UNION ALL
    SELECT g.Key_ID, g.ID, 6, g.SpClassificationCategory_ID, NULL, NULL, NULL, NULL, NULL, g.SpClassification_ID,
           g.Docs_ID, g.DocsOut_ID, g.BegDat, g.EndDat, CAST(g.Prim AS varchar(8000))
      FROM Classification g) u;

-- Payee organisations for the state payment system, the subjects a budget code names as its payee:
-- the subject with its current codes (by work name of the code kind) and current telephone.
CREATE VIEW GISGMPSubjView AS
  SELECT u.ID, u.FullName, u.INN,
         (max(c.Val) FILTER (WHERE c.W = 'KPP'))::varchar(4096) AS KPP,
         (max(c.Val) FILTER (WHERE c.W = 'OKTMO'))::varchar(4096) AS OKTMO,
         (max(c.Val) FILTER (WHERE c.W = 'OGRN'))::varchar(4096) AS OGRN,
         (max(c.Val) FILTER (WHERE c.W = 'CODEUCHASGISGMP'))::varchar(4096) AS CodeUchasGISGMP,
         (max(c.Val) FILTER (WHERE c.W = 'GISGMP_LSVUFK'))::varchar(4096) AS LSvUFK,
         (SELECT t.TelNum FROM Tel t
           WHERE t.Key_ID = u.ID
             AND coalesce(t.BegDat, timestamp '1900-01-01') <= current_date
             AND coalesce(t.EndDat, timestamp '2079-01-01') >= current_date
           ORDER BY t.BegDat DESC NULLS LAST, t.ID DESC LIMIT 1) AS TelNum
    FROM UrFiz u
    LEFT JOIN LATERAL (
      -- the latest current row of each kind
      SELECT DISTINCT ON (upper(k.WorkName)) upper(k.WorkName) AS W, cd.Val
        FROM Code cd JOIN SpCode k ON k.ID = cd.SpCode_ID
       WHERE cd.Key_ID = u.ID AND coalesce(cd.IsDel, 'N') <> 'Y'
         AND upper(k.WorkName) IN ('KPP', 'OKTMO', 'OGRN', 'CODEUCHASGISGMP', 'GISGMP_LSVUFK')
         AND coalesce(cd.BegDat, timestamp '1900-01-01') <= current_date
         AND coalesce(cd.EndDat, timestamp '2079-01-01') >= current_date
       ORDER BY upper(k.WorkName), cd.BegDat DESC NULLS LAST, cd.ID DESC) c ON true
   WHERE EXISTS (SELECT 1 FROM SpKBK b WHERE b.GISGMP_Subj_ID = u.ID)
   GROUP BY u.ID, u.FullName, u.INN;

-- General settings of the uploads to the state payment system: the treasury document source and
-- the constants the settings form writes.
CREATE VIEW UINSettingsView AS
  SELECT 1 AS ID,
         CAST(i.Name AS varchar(1024)) AS KaznachName, CAST(i.Code AS varchar(32)) AS KaznachCode,
         CASE WHEN c.StartDat ~ '^\d{8}$' THEN to_timestamp(c.StartDat, 'YYYYMMDD')::timestamp END AS StartDat,
         c.IsActive, c.CodeGlavBuhAdmDohod, c.GISGMP_TOFK, c.GISGMP_FOName, c.GISGMP_LSvFO, c.GISGMP_Version_Dialog
    FROM (SELECT
            (SELECT Val FROM Const WHERE WorkName = 'GISGMP_StartDat' ORDER BY ID LIMIT 1) AS StartDat,
            (SELECT Val FROM Const WHERE upper(WorkName) = 'GISGMP_ACTIV' ORDER BY ID LIMIT 1) AS IsActive,
            (SELECT Val FROM Const WHERE WorkName = 'CodeGlavBuhAdmDohod' ORDER BY ID LIMIT 1) AS CodeGlavBuhAdmDohod,
            (SELECT Val FROM Const WHERE WorkName = 'GISGMP_TOFK' ORDER BY ID LIMIT 1) AS GISGMP_TOFK,
            (SELECT Val FROM Const WHERE WorkName = 'GISGMP_FOName' ORDER BY ID LIMIT 1) AS GISGMP_FOName,
            (SELECT Val FROM Const WHERE WorkName = 'GISGMP_LSvFO' ORDER BY ID LIMIT 1) AS GISGMP_LSvFO,
            (SELECT Val FROM Const WHERE WorkName = 'GISGMP_Version_Dialog' ORDER BY ID LIMIT 1) AS GISGMP_Version_Dialog) c
    LEFT JOIN LATERAL (SELECT s.Name, s.Code FROM SpDocIst s WHERE s.WorkName = 'Kaznach' ORDER BY s.ID LIMIT 1) i ON true;

-- Parts of the objects a contract leases, with the contract row that holds the object.
CREATE VIEW ArObjPartsView AS
  SELECT p.ID, p.Key_ID, p.SpPartsName_ID, p.IsDel, p.LastAccess, o.ID AS ArObj_ID, o.Key_ID AS Arenda_ID,
         o.Arenda_ID AS DopArenda_ID, o.BegDat, o.EndDat
    FROM ArObj o
    JOIN Parts p ON p.Key_ID = o.Obj_ID AND p.Arenda_ID IS NULL AND p.ArObj_ID IS NULL;
