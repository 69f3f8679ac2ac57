-- A department of a realistic size on top of the demo rows, for trying and measuring lists, filters,
-- runs and reports: premises and land plots (one for every five premises) with their addresses and
-- balance holders and documents, subjects (organisations and persons with their addresses), property lease
-- contracts on premises and land lease contracts on plots with their tenants and documents,
-- and five years of monthly accruals, payments and penalties of every contract. The generator is
-- seeded, so one seed gives the same rows every time; the ids follow the generators, which are
-- brought past them at the end.
--   call core.GenerateDepartment(1);                              -- 100 000 premises, 20 000 plots, 20 000 subjects, 10 000 contracts
--   call core.GenerateDepartment(7, 1000, 200, 100);              -- a small one
CREATE OR REPLACE PROCEDURE core.GenerateDepartment(v_seed integer, v_objects integer DEFAULT 100000,
  v_subjects integer DEFAULT 20000, v_contracts integer DEFAULT 10000, v_first_year integer DEFAULT 2020)
LANGUAGE plpgsql AS $$
DECLARE
  obj0 integer; subj0 integer; adr0 integer; own0 integer; ar0 integer; lar0 integer; arobj0 integer; arsubj0 integer;
  nach0 integer; opr0 integer; land0 integer; doc0 integer; streets integer[]; quarters integer[];
  plots integer := v_objects / 5;
  land_contracts integer := v_contracts / 4;
  quick boolean;
  lease_contracts integer := v_contracts - v_contracts / 4;
BEGIN
  IF v_objects < 1 OR v_subjects < 1 OR v_contracts < 1 OR v_contracts > v_objects OR v_contracts > v_subjects THEN
    RAISE EXCEPTION 'core.GenerateDepartment: sizes must be positive, with no more contracts than objects or subjects';
  END IF;
  PERFORM setseed((v_seed % 1000000) / 1000000.0);
  -- the quick-search texts are made once at the end, not row by row
  SELECT coalesce(bool_or(QuickFilter), false) INTO quick FROM Triggers;
  UPDATE Triggers SET QuickFilter = false;
  -- objects and subjects share one generator; every table starts past the rows it has
  SELECT greatest(coalesce((SELECT max(ID) FROM Appart), 0), coalesce((SELECT max(ID) FROM UrFiz), 0),
                  coalesce((SELECT max(ID) FROM Land), 0), coalesce((SELECT max(ID) FROM Build), 0),
                  coalesce((SELECT max(ID) FROM Cards), 0)) + 1000 INTO obj0;
  subj0 := obj0 + v_objects;
  land0 := subj0 + v_subjects;
  SELECT coalesce(max(ID), 0) + 1000 INTO adr0 FROM Adr;
  SELECT coalesce(max(ID), 0) + 1000 INTO own0 FROM Owners;
  SELECT coalesce(max(ID), 0) + 1000 INTO ar0 FROM Arenda WHERE ID < 700000000;
  SELECT greatest(coalesce(max(ID), 0), 700000000) + 1000 INTO lar0 FROM LArenda;
  SELECT coalesce(max(ID), 0) + 1000 INTO arobj0 FROM ArObj;
  SELECT coalesce(max(ID), 0) + 1000 INTO arsubj0 FROM ArSubj;
  SELECT coalesce(max(ID), 0) + 1000 INTO nach0 FROM UNachPlat;
  SELECT coalesce(max(ID), 0) + 1000 INTO opr0 FROM UPlatOper;
  SELECT coalesce(max(ID), 0) + 1000 INTO doc0 FROM Docs;
  streets := ARRAY(SELECT ID FROM SpStreet ORDER BY ID);
  quarters := ARRAY(SELECT ID FROM SpKvartal ORDER BY ID);
  IF cardinality(streets) = 0 THEN
    RAISE EXCEPTION 'core.GenerateDepartment: the streets book is empty';
  END IF;

  -- subjects: four organisations in five, the others persons
  INSERT INTO UrFiz (ID, Main_ID, NKar, SpState_ID, SpReestr_ID, SpBase_ID, Name, FullName, INN, BegDat, IsSMBusiness,
                     EMail, SurName, FirstName, Patronymic, DatR, SpPol_ID)
  SELECT subj0 + g, subj0 + g, 'С-' || (subj0 + g), 2, 16, 1,
         CASE WHEN g % 5 <> 0 THEN k.kind || ' «' || n.word || ' ' || g || '»' ELSE f.sur || ' ' || f.first || ' ' || f.patr END,
         CASE WHEN g % 5 <> 0 THEN k.full || ' «' || n.word || ' ' || g || '»' ELSE f.sur || ' ' || f.first || ' ' || f.patr END,
         CASE WHEN g % 5 <> 0 THEN lpad((6100000000 + g)::text, 10, '0') ELSE lpad((610000000000 + g)::text, 12, '0') END,
         timestamp '2000-01-01' + (random() * 8000)::int * interval '1 day', CASE WHEN random() < 0.3 THEN 'Y' ELSE 'N' END,
         'subj' || g || '@example.ru',
         CASE WHEN g % 5 = 0 THEN f.sur END, CASE WHEN g % 5 = 0 THEN f.first END, CASE WHEN g % 5 = 0 THEN f.patr END,
         CASE WHEN g % 5 = 0 THEN timestamp '1950-01-01' + (random() * 18000)::int * interval '1 day' END,
         CASE WHEN g % 5 = 0 THEN 1 END
    FROM generate_series(1, v_subjects) g
    CROSS JOIN LATERAL (SELECT (ARRAY['ООО', 'АО', 'ИП', 'МУП'])[1 + g % 4] AS kind,
                               (ARRAY['Общество с ограниченной ответственностью', 'Акционерное общество',
                                      'Индивидуальный предприниматель', 'Муниципальное унитарное предприятие'])[1 + g % 4] AS full) k
    CROSS JOIN LATERAL (SELECT (ARRAY['Уралторг', 'Северсклад', 'Приречье', 'Заречный двор', 'Теплосеть', 'Гарант',
                                      'Меридиан', 'Строймир', 'Вектор', 'Сфера'])[1 + (g / 4) % 10] AS word) n
    CROSS JOIN LATERAL (SELECT (ARRAY['Иванов', 'Петров', 'Сидоров', 'Кузнецов', 'Смирнов', 'Ёлкин', 'Соколов'])[1 + g % 7] AS sur,
                               (ARRAY['Пётр', 'Иван', 'Сергей', 'Алексей', 'Дмитрий'])[1 + g % 5] AS first,
                               (ARRAY['Сергеевич', 'Иванович', 'Петрович', 'Андреевич'])[1 + g % 4] AS patr) f;

  -- objects: non-residential premises (register 2) in buildings of the demo, a few in every street
  INSERT INTO Appart (ID, Main_ID, NKar, FullName, Name, SpState_ID, SpReestr_ID, SpBase_ID, SpPomType_ID, Build_Year,
                      BegDat, Appartment, SpCreateReason_ID, Memorial, IsNoReg, Kadastr)
  SELECT obj0 + g, obj0 + g, lpad((obj0 + g)::text, 6, '0'),
         'Нежилое помещение № ' || g || ', ' || (ARRAY['офис', 'склад', 'магазин', 'мастерская', 'гараж'])[1 + g % 5],
         'Нежилое помещение № ' || g, 2, 2, 1, NULL, 1930 + (random() * 90)::int,
         timestamp '2005-01-01' + (random() * 6000)::int * interval '1 day', g::text, 1, 'N', 'N',
         '61:44:' || lpad((g / 100)::text, 7, '0') || ':' || g
    FROM generate_series(1, v_objects) g;
  -- land plots (register 20) in the demo's cadastral quarters
  INSERT INTO Land (ID, Main_ID, NKar, SpState_ID, SpReestr_ID, SpBase_ID, BegDat, SpCreateReason_ID, SpKvartal_ID, KNum,
                    NormalKNum, Kadastr, Descript, JilStroy, IsNoReg)
  SELECT land0 + g, land0 + g, 'З-' || (land0 + g), 21, 20, 1, timestamp '2005-01-01' + (random() * 6000)::int * interval '1 day', 1,
         quarters[1 + g % greatest(cardinality(quarters), 1)], (g % 10000000)::text,
         '61:44:' || lpad((g / 100)::text, 7, '0') || ':' || g, '61:44:' || lpad((g / 100)::text, 7, '0') || ':' || g,
         (ARRAY['Для размещения склада', 'Под застройку', 'Для размещения гаражей', 'Для эксплуатации здания'])[1 + g % 4], 'N', 'N'
    FROM generate_series(1, plots) g;
  -- the main addresses of premises and plots, and the subjects' legal addresses; their texts are made once at the end
  UPDATE Triggers SET FAdressMask = false;
  INSERT INTO Adr (ID, Key_ID, SpAdrType_ID, SpGorod_ID, SpRai_ID, SpStreet_ID, PostIndex, Dom, Kv)
  SELECT adr0 + g, CASE WHEN g <= v_objects THEN obj0 + g WHEN g <= v_objects + v_subjects THEN subj0 + g - v_objects
                        ELSE land0 + g - v_objects - v_subjects END, 0, 1, 1,
         streets[1 + g % cardinality(streets)],
         344000 + (g % 100) * 10, (1 + (g / 7) % 180)::text, CASE WHEN g <= v_objects + v_subjects THEN (1 + g % 300)::text END
    FROM generate_series(1, v_objects + v_subjects + plots) g;
  UPDATE Adr a
     SET GorodPrefix = gp.Prefix, Gorod = gr.Name, Rai = r.Name, StreetPrefix = sp.Prefix, Street = s.Name,
         FullAdrStr = concat_ws(', ', nullif(concat_ws(' ', gp.Prefix, gr.Name), ''),
                                nullif(concat_ws(' ', sp.Prefix, s.Name), ''), 'д. ' || a.Dom, 'кв. ' || a.Kv)
    FROM SpGorod gr
    LEFT JOIN SpGorodPrefix gp ON gp.ID = gr.SpGorodPrefix_ID
    CROSS JOIN SpRai r
    CROSS JOIN SpStreet s
    LEFT JOIN SpStreetPrefix sp ON sp.ID = s.SpStreetPrefix_ID
   WHERE a.ID > adr0 AND gr.ID = a.SpGorod_ID AND r.ID = a.SpRai_ID AND s.ID = a.SpStreet_ID;
  -- a balance holder of every premises and plot among the organisations
  INSERT INTO Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, SpHozVed_ID, SpVidSob_ID, InvNum)
  SELECT own0 + g, k.id, subj0 + CASE WHEN o.i % 5 = 0 THEN o.i - 1 ELSE o.i END, 1,
         timestamp '2005-01-01' + (g % 6000) * interval '1 day', 1, 1, 'ИН-' || k.id
    FROM generate_series(1, v_objects + plots) g
    CROSS JOIN LATERAL (SELECT 1 + (g * 7) % v_subjects AS i) o
    CROSS JOIN LATERAL (SELECT CASE WHEN g <= v_objects THEN obj0 + g ELSE land0 + g - v_objects END AS id) k
   WHERE v_subjects >= 4;

  -- property lease contracts on the first premises, land lease contracts on the first plots (on premises past the
  -- plots, should there be more); one tenant each
  INSERT INTO Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, SpArDogType_ID, SpArType_ID, SpArForm_ID, DogNum, DogDat,
                      DeliveryDat, BegDat, PlanEndDat, NachBegDat, Years, SpKBK_ID, SpUNPThreme_ID, SpBase_ID, IsDolg, IsClosed, NoPenja, Prim)
  SELECT ar0 + g, ar0 + g, ar0 + g, 0, 21, 113, 1, 1, '130/' || v_first_year || '-' || lpad(g::text, 5, '0'),
         make_date(v_first_year, 1, 1), make_date(v_first_year, 1, 1), make_date(v_first_year, 1, 1),
         make_date(v_first_year + 10, 1, 1) - 1, make_date(v_first_year, 1, 1), 10, 1, 1, 1, 'N', 'N', 'N',
         (ARRAY['Нежилое помещение под офис', 'Помещение под магазин', 'Склад', 'Мастерская'])[1 + g % 4]
    FROM generate_series(1, lease_contracts) g;
  INSERT INTO LArenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, SpLArDogType_ID, SpLArType_ID, DogNum, DogDat, DeliveryDat,
                       BegDat, PlanEndDat, NachBegDat, NachPerBegDat, Years, SpKBK_ID, SpUNPThreme_ID, SpBase_ID, IsDolg, IsClosed,
                       NoPenja, AutoProlong, Prim)
  SELECT lar0 + g, lar0 + g, lar0 + g, 0, 21, 157, 1, '157/' || v_first_year || '-' || lpad(g::text, 5, '0'),
         make_date(v_first_year, 1, 1), make_date(v_first_year, 1, 1), make_date(v_first_year, 1, 1),
         make_date(v_first_year + 49, 1, 1) - 1, make_date(v_first_year, 1, 1), make_date(v_first_year, 1, 1), 49, 2, 2, 1,
         'N', 'N', 'N', 'N', 'Участок под застройку'
    FROM generate_series(1, land_contracts) g;
  INSERT INTO ArObj (ID, Key_ID, Arenda_ID, Obj_ID, IsOsn, BegDat, FromTo)
  SELECT arobj0 + g, c.id, c.id,
         CASE WHEN g > lease_contracts AND g - lease_contracts <= plots THEN land0 + g - lease_contracts ELSE obj0 + g END, 'Y',
         make_date(v_first_year, 1, 1), false
    FROM generate_series(1, v_contracts) g
    CROSS JOIN LATERAL (SELECT CASE WHEN g <= lease_contracts THEN ar0 + g ELSE lar0 + g - lease_contracts END AS id) c;
  INSERT INTO ArSubj (ID, Key_ID, Arenda_ID, Subj_ID, SpSubjType_ID, BegDat, IsTestator, IsAssignDatAsEndDat, Dolja_Up, Dolja_Down)
  SELECT arsubj0 + g, c.id, c.id, subj0 + 1 + (g - 1) % v_subjects, 1, make_date(v_first_year, 1, 1), 'N', 'N', 1, 1
    FROM generate_series(1, v_contracts) g
    CROSS JOIN LATERAL (SELECT CASE WHEN g <= lease_contracts THEN ar0 + g ELSE lar0 + g - lease_contracts END AS id) c;

  -- the documents of every premises and plot (the order that put it on the register, the deed of its balance
  -- holder) and of every contract (the order it was made on, the act of transfer), as the demo's rows have them
  INSERT INTO Docs (ID, Key_ID, KeyKind, NDoc, DDoc, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID, SpDocState_ID, Name)
  SELECT doc0 + 2 * (g - 1) + t.k, o.id, 0, o.id || t.suffix, t.dat + (g % 3000) * interval '1 day', t.napr, t.kind, 1, 1, t.name
    FROM generate_series(1, v_objects + plots) g
    CROSS JOIN LATERAL (SELECT CASE WHEN g <= v_objects THEN obj0 + g ELSE land0 + g - v_objects END AS id) o
    CROSS JOIN (VALUES (1, '-р', timestamp '2005-01-01', 1, 1, 'Распоряжение о включении в реестр'),
                       (2, '-б', timestamp '2005-01-10', 4, 2, 'Договор о закреплении объекта')) t(k, suffix, dat, napr, kind, name);
  INSERT INTO Docs (ID, Key_ID, KeyKind, NDoc, DDoc, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID, SpDocState_ID, Name)
  SELECT doc0 + 2 * (v_objects + plots) + 2 * (g - 1) + t.k, c.id, 0, c.id || t.suffix, make_date(v_first_year, 1, 1) - t.before,
         3, t.kind, 1, 1, t.name
    FROM generate_series(1, v_contracts) g
    CROSS JOIN LATERAL (SELECT CASE WHEN g <= lease_contracts THEN ar0 + g ELSE lar0 + g - lease_contracts END AS id) c
    CROSS JOIN (VALUES (1, '-р', 10, 2, 'Распоряжение о предоставлении в аренду'),
                       (2, '-а', 0, 4, 'Акт приема-передачи')) t(k, suffix, before, kind, name);

  -- five years of each contract: the rent accrued every month, paid (mostly in time and in full), and a
  -- penalty where a month was paid late; the operations of the runs that made them, one a month
  INSERT INTO UPlatOper (ID, SpUNPReestr_ID, User_ID, DatOper, SpPlatOperType_ID, SpUNPThreme_ID, SpPeriod_ID, EndPeriod_ID, God,
                         EndGod, Dat, SpUNPState_ID, Prim, PlatOperOtkat_ID)
  SELECT opr0 + m, 200, 1, (d + interval '1 month')::timestamp + interval '9 hours', 100, 1, extract(month FROM d)::int,
         extract(month FROM d)::int, extract(year FROM d)::int, extract(year FROM d)::int, (d + interval '1 month - 1 day')::date, 2,
         'Начисление арендной платы за ' || to_char(d, 'MM.YYYY'), 0
    FROM generate_series(0, 59) m
    CROSS JOIN LATERAL (SELECT make_date(v_first_year, 1, 1) + m * interval '1 month' AS d) p;
  CREATE TEMP TABLE gen_month ON COMMIT DROP AS
  SELECT c.n, c.id, c.subj, c.land, m, (make_date(v_first_year, 1, 1) + (m + 1) * interval '1 month' - interval '1 day')::date AS dat,
         c.rent, random() AS late, random() AS part
    FROM (SELECT g AS n, CASE WHEN g <= lease_contracts THEN ar0 + g ELSE lar0 + g - lease_contracts END AS id,
                 subj0 + 1 + (g - 1) % v_subjects AS subj, g > lease_contracts AS land,
                 round((3000 + random() * 47000)::numeric, 2) AS rent
            FROM generate_series(1, v_contracts) g) c
    CROSS JOIN generate_series(0, 59) m;
  INSERT INTO UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, UPlatOper_ID, SpUNPType_ID, SpPlatDocType_ID, PlatNum,
                         Dat, SpPeriod_ID, God, Summa, SpKBK_ID, IsManual, User_ID, ChangeDat, UseProcent, UsePenja)
  SELECT nach0 + x.k, CASE WHEN x.land THEN 210 ELSE 200 END, x.id, x.subj, 2, CASE WHEN x.kind = 1 THEN opr0 + x.m END, x.kind,
         CASE WHEN x.kind = 2 THEN 1 END, CASE WHEN x.kind = 2 THEN (x.n * 100 + x.m)::text END, x.dat,
         extract(month FROM x.period)::int, extract(year FROM x.period)::int, x.summa,
         CASE WHEN x.kind = 3 THEN 3 WHEN x.land THEN 2 ELSE 1 END, 'N', 1, x.dat::timestamp + interval '10 hours', 'N',
         CASE WHEN x.kind = 1 THEN 'Y' ELSE 'N' END
    FROM (SELECT row_number() OVER (ORDER BY r.n, r.m, r.kind) AS k, r.*
            -- a payment and a penalty count to the month they are for
            FROM (SELECT n, id, subj, land, m, dat AS period, dat, 1 AS kind, rent AS summa FROM gen_month
                  UNION ALL
                  SELECT n, id, subj, land, m, dat, dat + CASE WHEN late < 0.1 THEN 25 ELSE 0 END, 2,
                         CASE WHEN part < 0.05 THEN round(rent / 2, 2) ELSE rent END FROM gen_month
                  UNION ALL
                  SELECT n, id, subj, land, m, dat, dat + 25, 3, round(rent * 25 * 0.0005, 2) FROM gen_month WHERE late < 0.1) r) x;
  PERFORM gen.SetGenerators('');
  PERFORM public.EnableFAdressMask();
  IF quick THEN
    PERFORM public.QuickFilterEnable(true);
  END IF;
END $$;
