-- The premises' and buildings' own flags are offered only on those registers' cards: a contract's "Признаки"
-- lists the accrual flags and the contracts' own.
INSERT INTO sysSpTypeIDList (ID, SpTableName, Sp_ID, AdmSpType_ID)
SELECT 14660 + row_number() OVER (ORDER BY f.ID, r.ID) - 1, 'SpCheckName', f.ID, r.ID
  FROM (VALUES (900001), (900002), (900003)) AS f (ID)
 CROSS JOIN (VALUES (1), (2), (21), (110)) AS r (ID);
