-- The system's post-import step of payment files: run in the save's transaction on the documents of
-- the import operation, it fills what the files leave out, sets states and registers from the budget
-- codes, marks duplicates and writes one protocol row per document.

-- One protocol row of a run, argument order of the run procedures.
create function public.USetArProtocol(v_arenda_id integer, v_table_id integer, v_subj_id integer, v_ar_id integer,
  v_uppjournal_id integer, v_summa numeric, v_platoper_id integer, v_kind integer, v_status integer, v_prim text)
  returns integer
  language sql
as $$
  select core.AddArProtocol(v_platoper_id, v_arenda_id, v_subj_id, v_table_id, v_ar_id, v_uppjournal_id, v_summa,
                            v_kind, v_status, v_prim)
$$;

-- 1 when the document is a refund by the kind, number or purpose rules of the constants, else 0.
create function public.buhPPRecIsVozvrat(v_id integer, v_flag integer default 0) returns integer
  language plpgsql stable
as $$
declare
  d record;
  v_kind text := GetConst('VozvratSpPLatDocTypeWorkName', '0');
  v_len integer := coalesce(nullif(trim(GetConst('VozvratPlatNumLen', '0')), '')::integer, 0);
  v_nazn text := GetConst('VozvratPlatNazn', '');
  v_piece text;
begin
  select j.*, t.WorkName as KindWorkName into d
    from UppJournal j left join SpPlatDocType t on t.ID = j.SpPlatDocType_ID where j.ID = v_id;
  if not found then
    return 0;
  end if;
  if (d.KindWorkName is not null and d.KindWorkName = v_kind)
     or (v_len > 0 and length(coalesce(d.PlatNum, '')) > v_len)
     or (GetConst('VozvratNumVozvrat', 'N') = 'Y' and coalesce(d.NumVozvrat, '') <> '') then
    return 1;
  end if;
  if coalesce(v_nazn, '') <> '' and position('Возврат' in coalesce(d.PlatNazn, '')) > 0 then
    foreach v_piece in array string_to_array(v_nazn, ';') loop
      if d.PlatNazn like '%' || v_piece || '%' then
        return 1;
      end if;
    end loop;
  end if;
  return 0;
end
$$;

-- The code-book entry whose text was valid on the day.
create function core.KBKTextValid(v_kbk text, v_dat timestamp) returns boolean
  language sql stable
as $$
  select exists (select 1 from SpKBKHist h
                  where h.KBK = v_kbk and coalesce(h.BegDat, timestamp '1900-01-01') <= v_dat
                    and (h.EndDat is null or h.EndDat >= v_dat))
$$;

-- A subject's code of a kind (by the kind's work name) valid on the day: the latest row in force.
create function core.SubjCodeAt(v_subj_id integer, v_kind text, v_dat timestamp) returns varchar
  language sql stable
as $$
  select cd.Val from Code cd join SpCode k on k.ID = cd.SpCode_ID
   where cd.Key_ID = v_subj_id and upper(k.WorkName) = upper(v_kind) and coalesce(cd.IsDel, 'N') <> 'Y'
     and coalesce(cd.BegDat, timestamp '1900-01-01') <= coalesce(v_dat, current_date)
     and coalesce(cd.EndDat, timestamp '2079-01-01') >= coalesce(v_dat, current_date)
   order by cd.BegDat desc nulls last, cd.ID desc limit 1
$$;

-- A line of the run's result text.
create function core.AddResultLine(v_text text, v_line text) returns text
  language sql immutable
as $$
  select case when coalesce(v_text, '') = '' then v_line else v_text || E'\r\n' || v_line end
$$;

-- The register an imported document goes to: the unrecognised payments' unless it is in the normal
-- state, else its code's register on the day (any day when none is valid then), else the import's.
create function core.ImportedDocReestr(v_state integer, v_kbk text, v_dat timestamp, v_reestr integer) returns integer
  language sql stable
as $$
  select coalesce(case when coalesce(v_state, 0) <> 1 then 255
                       when coalesce(trim(v_kbk), '') <> '' then
                         coalesce((select max(k.SpUnpReestr2_id) from SpKBK k join SpKBKHist h on h.Sp_ID = k.ID
                                    where h.KBK = trim(v_kbk) and coalesce(h.BegDat, timestamp '1900-01-01') <= v_dat
                                      and (h.EndDat is null or h.EndDat >= v_dat)),
                                  (select max(k.SpUnpReestr2_id) from SpKBK k join SpKBKHist h on h.Sp_ID = k.ID
                                    where h.KBK = trim(v_kbk))) end, v_reestr)
$$;

-- An import's new documents wait in the save's transaction in a table of the journal's columns until
-- its post-import step has recognised them, so each is written to the journal once. New rows there are
-- refused as the journal refuses them, when they arrive.
create function core.trig_import_docs_ins() returns trigger
  language plpgsql
as $$
begin
  if core.BuhPostingOn() and core.PpJournalClosedToday() then
    perform core.PpRefuseBlockedInsert(array(select n::UppJournal from pp_new n));
  end if;
  return null;
end
$$;

create function core.ImportStage() returns text
  language plpgsql
as $$
begin
  if to_regclass('pg_temp.import_docs') is null then
    create temp table import_docs (like UppJournal including defaults) on commit drop;
    create trigger trig_import_docs_ins after insert on pg_temp.import_docs referencing new table as pp_new
      for each statement execute function core.trig_import_docs_ins();
  end if;
  return 'pg_temp.import_docs';
end
$$;

-- The waiting documents written to the journal as they stand.
create function core.ImportFlushStaged() returns void
  language plpgsql
as $$
begin
  if to_regclass('pg_temp.import_docs') is not null then
    insert into UppJournal select * from pg_temp.import_docs order by ID;
    truncate pg_temp.import_docs;
  end if;
end
$$;

-- Whether the waiting documents of the import can be recognised before they are written: none of the
-- steps that change single documents in the journal or look for them there applies to the file.
create function core.ImportDocsRecognisedFirst(v_platoper_id integer, v_files text) returns boolean
  language plpgsql
as $$
declare
  v_unknownkbk integer := coalesce(nullif(trim(GetConst('SpKBKIDForUnknownKBK', '0')), '')::integer, 0);
begin
  return exists (select 1 from pg_temp.import_docs)
    and not exists (select 1 from UppJournal j where j.UPlatOper_ID = v_platoper_id)
    and not exists (select 1 from UppJournal_ED108 e where e.UPlatOper_ID = v_platoper_id)
    and position('.ZV' in upper(v_files)) = 0 and position('.BH' in upper(v_files)) = 0
    and not (v_files ~* 'sqr.*\.xls'
             and (GetConst('LAutoImportPlat_R_SQR', 'N') = 'Y' or GetConst('LAutoImportPlat_uppCorrect', 'N') = 'Y'))
    and not (GetConst('Vozvrat-', 'N') = 'Y' and position('.BH' in upper(v_files)) = 0 and position('.xls' in v_files) = 0
             and position('.UF' in upper(v_files)) = 0)
    and not (GetConst('UppJournalSpPlatSate10DoblD', 'N') = 'Y' and v_files like '"d%' and position('.xls' in v_files) > 0)
    and GetConst('LAutoImportPlatFail', 'N') <> 'Y'
    -- one pass over the waiting documents for everything asked of each
    and not exists (select 1 from pg_temp.import_docs j
                     where j.UPlatOper_ID is distinct from v_platoper_id
                        or coalesce(j.UIN, '') <> '' or coalesce(j.InfoUsl, '') <> '' or coalesce(j.UFKGUID, '') <> ''
                        or j.VidPP in ('UF', 'SFDOC', 'ZV'))
    -- a file's documents share few codes and days: each pair asked once, not once a document
    and not (v_unknownkbk <> 0
             and exists (with pairs as materialized (
                           select distinct j.KBK, coalesce(j.DatePost, j.Dat) as D from pg_temp.import_docs j
                            where position('ZF' in coalesce(j.VidPP, '')) = 0 and position('UF' in coalesce(j.VidPP, '')) = 0
                              and coalesce(j.VidPP, '') <> 'SFDOC')
                         select 1 from pairs k where not core.KBKTextValid(k.KBK, k.D)));
end
$$;

-- A file's tens of thousands of documents are sorted and hashed in memory, not in files on disk. Its
-- statements are not compiled to machine code: the journal's wide rows price them high enough to be,
-- and compiling them took longer than running them.
create function public.LAutoImportPlat(v_reestr integer, v_platoper_id integer, inout v_uarprotocol_id integer,
  inout v_uarprotocol_poolcount integer, inout v_resstr text)
  language plpgsql
  set work_mem = '32MB'
  set jit = off
as $$
declare
  op record;
  v_spbase_id integer;
  v_reestrname text;
  v_unknownkbk integer := coalesce(nullif(trim(GetConst('SpKBKIDForUnknownKBK', '0')), '')::integer, 0);
  v_zf50 boolean := GetConst('LAutoImportPlat_ZF_50', 'N') = 'Y';
  -- the date columns the constant names, each once in its order: every document picks from these
  -- four at most with no query of its own
  v_datcols text[] := array(select c from (select lower(c) as c, min(n) as n
                                             from unnest(string_to_array(replace(GetConst('DatForUnachPlat', ''), ' ', ''), ','))
                                                  with ordinality x(c, n)
                                            where lower(c) in ('dat', 'datepost', 'date_dok', 'dateplatdoc')
                                            group by lower(c)) k order by n);
  v_files text;
  v_col text;
  v_inn text;
  v_kpp text;
  v_newreestr integer;
  v_today text := to_char(current_date, 'dd.mm.yyyy');
  v_cols text;
  v_oktmo text;
  v_usebase boolean := GetConst('Use_UppJournal_SpBase_id', 'N') = 'Y';
  v_napr integer := (select min(ID) from SpDocNapr where WorkName = 'Change');
  v_ist integer := (select min(ID) from SpDocIst where WorkName = 'Kaznach');
  g record;
  c record;
  p record;
  v_pid integer;
  v_docs integer;
  v_err text;
  v_oldkbk text;
  v_sum numeric;
  v_kbk text;
  v_protocolseq regclass := gen.GenSequence('UArProtocol');
  v_fail boolean;
  v_guids boolean;
  v_first boolean;
begin
  select o.* into op from UPlatOper o where o.ID = v_platoper_id;
  v_files := coalesce(op.FileName, '');
  select u.SpBase_id into v_spbase_id from AdmUsers u where u.ID = op.User_ID;
  select r.Name into v_reestrname from SpUNPReestr r where r.ID = v_reestr;
  v_resstr := coalesce(v_resstr, '');
  -- the save's documents are recognised where they wait, and then written once, unless a step below
  -- needs them in the journal; the steps that read the journal read them there too
  perform core.ImportStage();
  v_first := core.ImportDocsRecognisedFirst(v_platoper_id, v_files);
  if not v_first then
    perform core.ImportFlushStaged();
  end if;

  -- kinds of bank documents the files name for the first time
  insert into SpPlatDocType (ID, Name, FullName, LastAccess)
  select (select coalesce(max(ID), 0) from SpPlatDocType) + row_number() over (order by k.t), left(k.t, 64), left(k.t, 128),
         localtimestamp
    from (select distinct j.ImportPlatTypeStr as t
            from (select x.ImportPlatTypeStr, x.UPlatOper_ID from UppJournal x where x.UPlatOper_ID = v_platoper_id
                  union all
                  select x.ImportPlatTypeStr, x.UPlatOper_ID from pg_temp.import_docs x) j
           where j.UPlatOper_ID = v_platoper_id and coalesce(trim(j.ImportPlatTypeStr), '') <> ''
             and not exists (select 1 from SpPlatDocType t where t.Name = j.ImportPlatTypeStr
                                                              or t.FullName = j.ImportPlatTypeStr)) k;

  -- one pass over the documents for what each takes from the operation and the kinds
  update UppJournal j
     set AddUser_ID = op.User_ID, AddDat = op.DatOper,
         SpPlatDocType_ID = case when j.SpPlatDocType_ID is null and j.ImportPlatTypeStr is not null
                                 then (select min(t.ID) from SpPlatDocType t
                                        where t.FullName = j.ImportPlatTypeStr or t.Name = j.ImportPlatTypeStr)
                                 else j.SpPlatDocType_ID end
   where j.UPlatOper_ID = v_platoper_id
     and (j.AddUser_ID is distinct from op.User_ID or j.AddDat is distinct from op.DatOper
          or (j.SpPlatDocType_ID is null and j.ImportPlatTypeStr is not null));
  -- the waiting documents take the same in their one update below; the steps from here to the states
  -- find none of them: none of those applies to them

  -- treasury refunds carry the application date in the basis
  if position('.ZV' in upper(v_files)) > 0 or position('.BH' in upper(v_files)) > 0 then
    update UppJournal j
       set OVDateZayav = case when j.OsnPlat ~ '^\d{2}\.\d{2}\.\d{4}' then to_timestamp(left(j.OsnPlat, 10), 'DD.MM.YYYY')
                              else j.OVDateZayav end,
           OsnPlat = null,
           PlatNazn = regexp_replace(j.PlatNazn, 'OSN$', '')
     where j.UPlatOper_ID = v_platoper_id and j.VidPP = 'ZV';
  end if;

  -- a code the book does not know on the payment's day goes to the book's code for unknown ones
  if v_unknownkbk <> 0 then
    update UppJournal j
       set Prim = SetTextStr('Смена КБК для нераспознанного ' || coalesce(j.KBK, ''), j.Prim),
           KBK = h.KBK, SpPlatState_ID = 10, SpUNPReestr_ID = 255
      from SpKBKHist h
     where j.UPlatOper_ID = v_platoper_id
       and position('ZF' in coalesce(j.VidPP, '')) = 0 and position('UF' in coalesce(j.VidPP, '')) = 0
       and coalesce(j.VidPP, '') <> 'SFDOC'
       and not core.KBKTextValid(j.KBK, coalesce(j.DatePost, j.Dat))
       and h.ID = (select min(x.ID) from SpKBKHist x
                    where x.Sp_ID = v_unknownkbk and coalesce(x.BegDat, timestamp '1900-01-01') <= coalesce(j.DatePost, j.Dat)
                      and (x.EndDat is null or x.EndDat >= coalesce(j.DatePost, j.Dat)));
  end if;

  update UppJournal j set Arenda_ID = u.Arenda_ID
    from UIN u
   where j.UPlatOper_ID = v_platoper_id and coalesce(j.UIN, '') <> '' and u.UIN = j.UIN
     and u.ID = (select max(x.ID) from UIN x where x.UIN = j.UIN);

  -- documents of banks' registers completed from their service information
  perform core.ImportBankRegisterInfo(v_platoper_id);

  -- clarification spreadsheets: a row without a notice number clarifies nothing
  if GetConst('LAutoImportPlat_R_SQR', 'N') = 'Y' and v_files ~* 'sqr.*\.xls' then
    delete from UppJournal j where j.UPlatOper_ID = v_platoper_id and coalesce(trim(j.UVNum), '') = '';
  end if;

  -- combined treasury payments split by the lines of their registers
  for g in select distinct e.NOM_PP, e.DATE_PP, e.SUM_PP, e.KBK, e.OKATO, e.INN_RCV_PP, e.ID_KO
             from UppJournal_ED108 e where e.UPlatOper_ID = v_platoper_id loop
    select j.* into p from UppJournal j
     where j.DatePost = g.DATE_PP and j.Summa = g.SUM_PP / 100.0 and j.KBK is not distinct from g.KBK
       and j.OKATO is not distinct from g.OKATO and j.PoluchINN is not distinct from g.INN_RCV_PP
       and j.PlatBIK is not distinct from g.ID_KO and j.PlatNum like coalesce(g.NOM_PP, '') || '%'
       and j.SpPlatState_ID in (1, 12)
     order by j.ID limit 1;
    if not found then
      v_resstr := core.AddResultLine(v_resstr, 'Разбиваемый платеж ' || coalesce(g.NOM_PP, 'б/н') || ' с датой поступления '
        || coalesce(to_char(g.DATE_PP, 'dd.mm.yyyy'), 'б/д') || ' на сумму ' || SumToStr(g.SUM_PP / 100.0)
        || ' не был найден (КБК=' || coalesce(g.KBK, 'н/у') || ', ОКАТО= ' || coalesce(g.OKATO, 'н/у') || ', ИНН получ.:'
        || coalesce(g.INN_RCV_PP, '') || ', БИК плательщика:' || coalesce(g.ID_KO, '') || '(ED-108))');
      continue;
    end if;
    -- an earlier split of the same payment goes first, distributions and all
    delete from UNachPlat n where n.UPPJournal_ID in (select x.ID from UppJournal x where x.PredPPJournal_ID = p.ID);
    delete from UppJournal x where x.PredPPJournal_ID = p.ID;
    update UppJournal set SpPlatState_ID = 12,
           Prim = SetTextStr(Prim, 'Смена состояния с "' || coalesce((select Name from SpPlatState where ID = p.SpPlatState_ID), '')
                                   || '" на "Справочный" из-за разбиения платежа (ED-108)')
     where ID = p.ID;
    insert into UppJournal (ID, UPlatOper_ID, SpPlatState_ID, SpUNPReestr_ID, ImportPlatTypeStr, SpPlatDocType_ID, AddUser_ID,
                            SpBase_id, AddDat, LastAccess, Dat, DatePlatDoc, Summa, TotalSum, INN, KPP, Name, PlatNum, Prim,
                            PlatNazn, OKATO, KBK, DatePost, PlatBIK, PlatAccount, PoluchName, PoluchAccount, PoluchINN,
                            PoluchKPP, NomUFK, DateUFK, UFKGUID, PredPPJournal_ID)
    select gen.GetGenValue('UppJournal'), v_platoper_id, 1, p.SpUNPReestr_ID, p.ImportPlatTypeStr, p.SpPlatDocType_ID,
           p.AddUser_ID, p.SpBase_id, localtimestamp, localtimestamp, e.DATE_PAY_DOC, e.DATE_PAY_DOC, e.SUM_REESTR_PP / 100.0,
           (e.SUM_REESTR_PP / 100.0), e.INN_PLAT, '0', e.NAME_PLAT, coalesce(g.NOM_PP, '') || '/' || coalesce(e.NOM_LINE, ''),
           'Разбиение платежа с кодом ' || p.ID, e.PURPOSE, e.OKATO, e.KBK, e.DATE_REESTR_PP, e.ID_KO, e.NOM_LS_PLAT,
           e.NAME_RCV, e.NOM_LS_RCV, e.INN_RCV_PP, e.KPP_RCV_PP, e.NOM_PP, e.DATE_PP, e.GUID_FK, p.ID
      from UppJournal_ED108 e
     where e.UPlatOper_ID = v_platoper_id and e.NOM_PP is not distinct from g.NOM_PP and e.DATE_PP is not distinct from g.DATE_PP
       and e.SUM_PP is not distinct from g.SUM_PP and e.KBK is not distinct from g.KBK and e.OKATO is not distinct from g.OKATO
       and e.INN_RCV_PP is not distinct from g.INN_RCV_PP and e.ID_KO is not distinct from g.ID_KO
     order by e.ID;
    v_resstr := core.AddResultLine(v_resstr, 'Произошло разбиение платежа ' || coalesce(g.NOM_PP, '') || ' с датой поступления '
      || coalesce(to_char(g.DATE_PP, 'dd.mm.yyyy'), '') || ' на сумму ' || SumToStr(g.SUM_PP / 100.0) || ' (ED-108)');
    delete from UppJournal_ED108 e
     where e.UPlatOper_ID = v_platoper_id and e.NOM_PP is not distinct from g.NOM_PP and e.DATE_PP is not distinct from g.DATE_PP
       and e.SUM_PP is not distinct from g.SUM_PP and e.KBK is not distinct from g.KBK and e.OKATO is not distinct from g.OKATO
       and e.INN_RCV_PP is not distinct from g.INN_RCV_PP and e.ID_KO is not distinct from g.ID_KO;
  end loop;

  -- clarification spreadsheets clarify the payments of the matching statements
  if GetConst('LAutoImportPlat_uppCorrect', 'N') = 'Y' and v_files ~* 'sqr.*\.xls' then
    for c in select j.* from UppJournal j
              where j.UPlatOper_ID = v_platoper_id and coalesce(trim(j.UVNum), '') <> '' and j.UVDat is not null
              order by j.ID loop
      select x.* into p from UppJournal x join UPlatOper o on o.ID = x.UPlatOper_ID
       where x.ID <> c.ID and x.PlatNum = c.UVNum and x.Dat = c.UVDat and coalesce(o.FileName, '') ~* 'dobl.*\.xls'
         and x.SpPlatState_ID in (1, 60, 61, 62) and sign(x.Summa) = sign(c.Summa)
       order by x.DatePost desc nulls last, x.ID limit 1;
      continue when not found;
      v_docs := gen.GetGenValue('Docs');
      insert into Docs (ID, Key_ID, NDoc, DDoc, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID, IsDel, User_ID, LastAccess)
      values (v_docs, c.ID, c.UVNum, c.UVDat, v_napr, (select min(ID) from SpDocType where WorkName = 'UV'), v_ist, 'N', -1,
              localtimestamp);
      v_err := '';
      v_err := uppCorrect(p.ID, c.SpUNPReestr_ID, c.KBK, c.DatePost, c.Dat, v_docs, -1, c.Summa, v_err,
        c.OKATO, c.PoluchINN, c.PoluchKPP, c.UFKGUID, v_platoper_id);
      -- a refused correction is told, not lost
      if coalesce(v_err, '') <> '' then
        v_resstr := core.AddResultLine(v_resstr, 'Уточнение ' || coalesce(c.UVNum, '') || ' не выполнено: ' || v_err);
      end if;
      update UppJournal set PredPPJournal_ID = p.ID, Prim = coalesce(Prim, '') || ' Уточнение к платежу ' || p.ID
       where ID = c.ID;
    end loop;
  end if;

  -- the department payments are made to
  select nullif(trim(s.INN), '') into v_inn
    from UrFiz s where s.ID = coalesce(nullif(trim(GetConst('VelkoPlat_ID', '0')), '')::integer, 0);
  if found then
    v_kpp := nullif(trim(core.SubjCodeAt(coalesce(nullif(trim(GetConst('VelkoPlat_ID', '0')), '')::integer, 0), 'KPP',
      (select max(coalesce(j.DatePost, j.Dat)) from UppJournal j where j.UPlatOper_ID = v_platoper_id))), '');
    v_oktmo := nullif(trim(core.SubjCodeAt(coalesce(nullif(trim(GetConst('VelkoPlat_ID', '0')), '')::integer, 0), 'OKTMO',
      (select max(coalesce(j.DatePost, j.Dat)) from UppJournal j where j.UPlatOper_ID = v_platoper_id))), '');
  end if;

  -- clarifications from the treasury, by number and date (UF) or by the payment's GUID (SFDOC)
  for c in select j.* from UppJournal j where j.UPlatOper_ID = v_platoper_id and j.VidPP in ('UF', 'SFDOC') order by j.ID loop
    if coalesce(c.UFKGUID, '') <> '' and exists (select 1 from UppJournal x where x.ID <> c.ID and x.UFKGUID = c.UFKGUID
                                                                          and x.SpPlatState_ID in (1, 60, 61, 62)) then
      v_resstr := coalesce(v_resstr, '') || E'Как минимум одно из уточнений уже было раннее импортировано\r\n';
      delete from UppJournal where ID = c.ID;
      continue;
    end if;
    v_oldkbk := trim(coalesce(c.PlatNazn, ''));
    v_pid := null;
    if c.VidPP = 'UF' then
      select min(x.ID) into v_pid from UppJournal x
       where x.ID <> c.ID and x.PlatNum = c.PlatNum and x.Dat = c.Dat and x.KBK = v_oldkbk
         and (x.Summa = c.Summa or (buhPPRecIsVozvrat(x.ID) = 1 and x.Summa = -c.Summa))
         and (buhPPRecIsVozvrat(x.ID) = 1 or (x.INN is not distinct from c.INN and x.KPP is not distinct from c.KPP))
         and (not v_usebase or x.SpBase_id is not distinct from v_spbase_id);
      if v_pid is null then
        select min(x.ID) into v_pid from UppJournal x
         where x.ID <> c.ID and x.PlatNum = c.PlatNum and x.Dat = c.Dat
           and (x.KBK = v_oldkbk or v_oldkbk like '%180' or x.VidPP = 'ZF_PP')
           and (x.Summa = c.Summa or (buhPPRecIsVozvrat(x.ID) = 1 and x.Summa = -c.Summa))
           and (buhPPRecIsVozvrat(x.ID) = 1 or (x.INN is not distinct from c.INN and x.KPP is not distinct from c.KPP))
           and (not v_usebase or x.SpBase_id is not distinct from v_spbase_id);
      end if;
      if v_pid is null then
        select min(x.ID) into v_pid from UppJournal x join UppJournal m on m.ID = x.PredPPJournal_ID
          join UPlatOper o on o.ID = x.UPlatOper_ID
         where x.PlatNum = c.PlatNum and position('/' in x.PlatNum) > 0 and x.KBK = v_oldkbk
           and upper(coalesce(o.FileName, '')) like '%.XML"' and m.Dat = c.Dat and m.Summa = c.Summa
           and m.INN is not distinct from c.INN and m.KPP is not distinct from c.KPP;
      end if;
      if v_pid is not null then
        -- what remained of an earlier partial clarification is clarified instead
        select min(x.ID) into v_sum from UppJournal x join UppJournal pp on pp.ID = v_pid
         where x.PredPPJournal_ID = v_pid and x.UPlatOper_ID is distinct from pp.UPlatOper_ID
           and coalesce(x.SpPlatState_ID, 0) not in (60, 61, 62) and x.KBK = v_oldkbk
           and abs(x.Summa) >= abs(coalesce(nullif(c.TotalSum, 0), c.Summa))
           and sign(x.Summa) = sign(coalesce(nullif(c.TotalSum, 0), c.Summa))
           and (not v_usebase or x.SpBase_id is not distinct from v_spbase_id);
        v_pid := coalesce(v_sum::integer, v_pid);
      end if;
    else
      select min(x.ID) into v_pid from UppJournal x
       where x.UPlatOper_ID is distinct from v_platoper_id and x.UFKGUID = v_oldkbk
         and (not v_usebase or x.SpBase_id is not distinct from v_spbase_id);
      v_oldkbk := (select KBK from UppJournal where ID = v_pid);
    end if;
    select max(k.SpUnpReestr2_id) into v_newreestr from SpKBK k join SpKBKHist h on h.Sp_ID = k.ID
     where h.KBK = trim(c.KBK) and coalesce(h.BegDat, timestamp '1900-01-01') <= coalesce(c.DatePost, c.Dat)
       and (h.EndDat is null or h.EndDat >= coalesce(c.DatePost, c.Dat));
    if v_pid is null then
      v_resstr := coalesce(v_resstr, '')
        || case when c.VidPP = 'UF' then 'Уточняемый платеж не был найден (КБК=' || v_oldkbk || ', номер ПП= '
                  || coalesce(c.PlatNum, '') || ', дата ПП= ' || coalesce(to_char(c.Dat, 'dd.mm.yyyy'), '')
                else 'Уточняемый платеж не был найден (GUID=' || trim(coalesce(c.PlatNazn, '')) end
        || case when v_usebase then ', база данных=' || coalesce((select Name from SpBase where ID = v_spbase_id), '') else '' end
        || E')\r\n';
    else
      select x.* into p from UppJournal x where x.ID = v_pid;
      select d2.ID into v_docs from Docs d2
       where d2.Key_ID = v_pid and d2.NDoc is not distinct from c.UVNum and d2.DDoc is not distinct from c.UVDat
         and d2.SpDocNapr_ID = v_napr
       order by d2.ID desc limit 1;
      if not found then
        v_docs := gen.GetGenValue('Docs');
        insert into Docs (ID, Key_ID, NDoc, DDoc, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID, Prim, IsDel, AddUser_ID, AddDat,
                          LastAccess)
        values (v_docs, v_pid, c.UVNum, c.UVDat, v_napr,
                (select min(ID) from SpDocType
                  where WorkName = case when GetConst('uppCorrect_DatePost_10PlatState', 'N') = 'Y'
                                             and (p.VidPP = 'ZF_PP' or coalesce(nullif(c.TotalSum, 0), p.Summa) <> p.Summa)
                                        then 'UV' else 'UV_ZP' end),
                v_ist, 'Уточнение при импорте из файла ' || v_files, 'N', c.AddUser_ID, localtimestamp, localtimestamp);
      end if;
      v_sum := coalesce(nullif(c.TotalSum, 0),
                        case when buhPPRecIsVozvrat(v_pid) = 1 then -c.Summa else c.Summa end);
      v_kbk := coalesce(nullif(trim(c.KBK), ''), v_oldkbk);
      if v_newreestr is null or v_newreestr = 255 then
        select coalesce(max(k.SpUnpReestr2_id), 255) into v_newreestr from SpKBK k join SpKBKHist h on h.Sp_ID = k.ID
         where h.KBK = v_kbk;
      end if;
      update UppJournal set KBK = v_oldkbk where ID = v_pid and c.VidPP = 'UF';
      update UppJournal set KBK = v_oldkbk, Dat = c.Dat where ID = v_pid and c.VidPP = 'SFDOC';
      v_err := '';
      v_err := uppCorrect(v_pid, v_newreestr, v_kbk, c.DatePost, c.Dat, v_docs, c.AddUser_ID, v_sum,
        v_err, coalesce(nullif(c.OKATO, ''), v_oktmo), coalesce(nullif(c.PoluchINN, ''), v_inn),
        coalesce(nullif(c.PoluchKPP, ''), v_kpp), c.UFKGUID, v_platoper_id);
      if coalesce(v_err, '') <> '' then
        -- the correction refused: the clarification row stays for the user, and the result says why
        v_resstr := coalesce(v_resstr, '') || 'Уточнение платежа с кодом ' || v_pid || ' не выполнено: ' || v_err || E'\r\n';
        continue;
      end if;
    end if;
    delete from UppJournal where ID = c.ID;
  end loop;

  if GetConst('Vozvrat-', 'N') = 'Y' and position('.BH' in upper(v_files)) = 0 and position('.xls' in v_files) = 0
     and position('.UF' in upper(v_files)) = 0 then
    update UppJournal j set Summa = -j.Summa, Prim = SetTextStr('Изменение знака суммы для возврата', j.Prim)
     where j.UPlatOper_ID = v_platoper_id and j.Summa > 0 and buhPPRecIsVozvrat(j.ID, 0) = 1;
  end if;

  if GetConst('UppJournalSpPlatSate10DoblD', 'N') = 'Y' and v_files like '"d%' and position('.xls' in v_files) > 0 then
    update UppJournal j set SpPlatState_ID = 10, SpUNPReestr_ID = 255
     where j.UPlatOper_ID = v_platoper_id and coalesce(j.SpPlatState_ID, 0) <> 10;
  end if;

  -- states from the budget codes, and the date a distribution of the payment takes (the first column
  -- the constant names that has one), for the file's documents: written with their registers and
  -- findings in one pass below, unless a step between reads them from the journal
  create temp table if not exists lai_docs (ID integer primary key, State integer, Base integer, DatFor timestamp,
    Reestr integer, Move text, Msgs text[], PlatNum varchar, Dat timestamp, DatePost timestamp, Summa numeric,
    KBK varchar, UVNum varchar, UVDat timestamp, PlatNazn varchar, Name varchar) on commit drop;
  truncate lai_docs;
  -- the waiting documents sampled before the first pass over them, so that it is planned for a file's
  -- thousands of rows, not for the empty table's guess
  if v_first then
    analyze pg_temp.import_docs (PlatNum, Dat);
  end if;
  -- a code's state and register on a day are looked up once for the file, not once a document (a
  -- missing code or day finds what an empty code or the earliest day finds: nothing by the day)
  insert into lai_docs (ID, PlatNum, Dat, DatePost, Summa, KBK, UVNum, UVDat, PlatNazn, Name, State, Base, DatFor, Reestr)
  with docs as materialized (
    select * from UppJournal j where j.UPlatOper_ID = v_platoper_id
    union all
    select * from pg_temp.import_docs j where j.UPlatOper_ID = v_platoper_id
  ), codes as materialized (
    select kc.KBK, kc.D,
           (select k.SpPlatState_ID from SpKBK k join SpKBKHist h on h.Sp_ID = k.ID
             where coalesce(h.KBK, '') <> '' and h.KBK = kc.KBK
               and coalesce(h.BegDat, timestamp '1900-01-01') <= kc.D and (h.EndDat is null or h.EndDat >= kc.D)
             order by k.SpPlatState_ID nulls first, k.ID limit 1) as KState,
           core.ImportedDocReestr(1, kc.KBK, kc.D, v_reestr) as KReestr
      from (select distinct coalesce(j.KBK, '') as KBK, coalesce(j.DatePost, j.Dat, timestamp '-infinity') as D
              from docs j) kc
  )
  select d.ID, d.PlatNum, d.Dat, d.DatePost, d.Summa, d.KBK, d.UVNum, d.UVDat, d.PlatNazn, d.Name, d.State, d.Base,
         d.DatFor, case when coalesce(d.State, 0) <> 1 then 255 else d.KReestr end
    from (
  select j.ID, j.PlatNum, j.Dat, j.DatePost, j.Summa, j.KBK, j.UVNum, j.UVDat, j.PlatNazn, j.Name, kc.KReestr,
         case
           when coalesce(j.SpPlatState_ID, 0) not in (0, 1) then j.SpPlatState_ID
           when position('ZF' in coalesce(j.VidPP, '')) > 0 then case when v_zf50 then 50 else 10 end
           else coalesce(kc.KState, 10) end as State,
         case when coalesce(j.SpPlatState_ID, 0) in (0, 1) then v_spbase_id else j.SpBase_id end as Base,
         coalesce(j.DatForUnachPlat,
           case v_datcols[1] when 'dat' then j.Dat when 'datepost' then j.DatePost when 'date_dok' then j.Date_Dok
                             when 'dateplatdoc' then j.DatePlatDoc end,
           case v_datcols[2] when 'dat' then j.Dat when 'datepost' then j.DatePost when 'date_dok' then j.Date_Dok
                             when 'dateplatdoc' then j.DatePlatDoc end,
           case v_datcols[3] when 'dat' then j.Dat when 'datepost' then j.DatePost when 'date_dok' then j.Date_Dok
                             when 'dateplatdoc' then j.DatePlatDoc end,
           case v_datcols[4] when 'dat' then j.Dat when 'datepost' then j.DatePost when 'date_dok' then j.Date_Dok
                             when 'dateplatdoc' then j.DatePlatDoc end,
           j.Dat) as DatFor
    from docs j
    join codes kc on kc.KBK = coalesce(j.KBK, '') and kc.D = coalesce(j.DatePost, j.Dat, timestamp '-infinity')) d;

  v_fail := GetConst('LAutoImportPlatFail', 'N') = 'Y';
  -- the same payment of the treasury twice is looked for among documents with a GUID only
  v_guids := not exists (select 1 from UppJournal_ED108 e where e.UPlatOper_ID = v_platoper_id)
             and exists (select 1 from UppJournal j where j.UPlatOper_ID = v_platoper_id and coalesce(j.UFKGUID, '') <> '');
  if v_fail or v_guids then
    update UppJournal j set SpPlatState_ID = t.State, SpBase_id = t.Base, DatForUnachPlat = t.DatFor
      from lai_docs t
     where t.ID = j.ID and (j.SpPlatState_ID, j.SpBase_id, j.DatForUnachPlat) is distinct from (t.State, t.Base, t.DatFor);
  end if;

  if v_fail then
    update UppJournal j
       set SpPlatState_ID = 60,
           Prim = coalesce(j.Prim, '') || ' смена состояния на "Требует уточнения" из-за некорректного ИНН или КПП получателя'
     where j.UPlatOper_ID = v_platoper_id and j.SpPlatState_ID in (1, 60, 61, 62)
       and coalesce(j.VidPP, '') <> '' and position('ZV' in j.VidPP) = 0 and j.PredPPJournal_ID is null
       and ((v_inn is not null and coalesce(j.PoluchINN, '') <> v_inn)
            or (v_kpp is not null and coalesce(j.PoluchKPP, '') <> v_kpp));
  end if;

  -- the same payment of the treasury twice: all but the oldest become erroneous
  if v_guids then
    update UppJournal j
       set SpPlatState_ID = 10,
           Prim = coalesce(j.Prim, '') || '(смена состояния на ошибоч. из-за совпадения GUID платежа с платежом с кодом '
                  || dup.keep_id || ')'
      from (select o.UFKGUID, o.Summa, min(a.ID) as keep_id
              from UppJournal o join UppJournal a on a.UFKGUID = o.UFKGUID and a.Summa = o.Summa and a.SpPlatState_ID in (1, 60)
             where o.UPlatOper_ID = v_platoper_id and o.SpPlatState_ID = 1 and coalesce(o.UFKGUID, '') <> ''
               and exists (select 1 from UppJournal b where b.UFKGUID = o.UFKGUID and b.Summa = o.Summa
                                                        and b.SpPlatState_ID = 1 and b.ID <> o.ID)
             group by o.UFKGUID, o.Summa) dup
     where j.UPlatOper_ID = v_platoper_id and j.UFKGUID = dup.UFKGUID and j.Summa = dup.Summa and j.ID <> dup.keep_id;
  end if;

  if v_fail or v_guids then
    update lai_docs t set State = j.SpPlatState_ID,
                          Reestr = core.ImportedDocReestr(j.SpPlatState_ID, t.KBK, coalesce(t.DatePost, t.Dat), v_reestr)
      from UppJournal j where j.ID = t.ID and j.SpPlatState_ID is distinct from t.State;
  end if;

  -- the file's documents are not in the journal's statistics yet: the checks below join them by number
  -- and date, so only those columns are sampled
  analyze lai_docs (PlatNum, Dat);
  -- the three checks, each finding one message
  update lai_docs t set Msgs = array['Номер или дата платежного документа не указаны']
   where coalesce(ltrim(t.PlatNum), '') = '' or t.Dat is null;
  update lai_docs t
     set Msgs = coalesce(t.Msgs, '{}') || ('В журнале платежных документов найдены платежные документы с совпадающими номером, '
                                         'датой поступления, КБК и суммой!!! Идентификаторы: ' || f.Ids)
    from (select d.ID, string_agg(o.ID::text, ', ' order by o.ID) as Ids
            from lai_docs d
            join (select x.ID, x.PlatNum, x.Dat, x.Summa, x.KBK, x.UVNum, x.UVDat, x.PlatNazn, x.Name from UppJournal x
                  union all
                  select x.ID, x.PlatNum, x.Dat, x.Summa, x.KBK, x.UVNum, x.UVDat, x.PlatNazn, x.Name
                    from pg_temp.import_docs x) o on o.PlatNum = d.PlatNum and o.Dat = d.Dat and o.ID <> d.ID
           where o.Summa = d.Summa and o.KBK = d.KBK
             and o.UVNum is not distinct from d.UVNum and o.UVDat is not distinct from d.UVDat
             and (coalesce(o.PlatNazn, '') = '' or coalesce(d.PlatNazn, '') = '' or o.PlatNazn = d.PlatNazn)
             and (coalesce(o.Name, '') = '' or coalesce(d.Name, '') = '' or o.Name = d.Name)
           group by d.ID) f
   where f.ID = t.ID;
  update lai_docs t
     set Msgs = coalesce(t.Msgs, '{}') || ('В таблицах оплат найдены платежные документы с совпадающими номером, датой и '
                                         'суммой!!! Идентификаторы договоров и субъектов: ' || f.Ids)
    from (select d.ID, string_agg(distinct concat_ws(' ', n.Arenda_ID, n.Subj_ID), ', ') as Ids
            from lai_docs d join UNachPlat n on n.PlatNum = d.PlatNum and n.Dat = d.Dat
            join SpUNPType ty on ty.ID = n.SpUNPType_ID
            left join UppJournal nj on nj.ID = n.UPPJournal_ID
           where ty.SpMainNPType_ID = 2 and n.SpUNPState_ID = 2 and n.Summa = d.Summa
             and n.SpKBK_ID in (select h.Sp_ID from SpKBKHist h
                                 where h.KBK = d.KBK and coalesce(h.BegDat, timestamp '1900-01-01') <= coalesce(d.DatePost, d.Dat)
                                   and (h.EndDat is null or h.EndDat >= coalesce(d.DatePost, d.Dat)))
             and not (coalesce(nj.KBK, '') = coalesce(d.KBK, '') and nj.Summa = d.Summa)
           group by d.ID) f
   where f.ID = t.ID;
  -- states, registers and findings in one pass: each finding dated in front of the note, the earlier
  -- text below
  if not v_first then
    update UppJournal j
       set SpPlatState_ID = t.State, SpBase_id = t.Base, DatForUnachPlat = t.DatFor,
           SpUNPReestr_ID = case when t.Reestr <> v_reestr then t.Reestr else j.SpUNPReestr_ID end,
           Prim = case when t.Msgs is null then j.Prim
                       else (select string_agg(v_today || ': ' || m, E'\r\n' order by n desc)
                               from unnest(t.Msgs) with ordinality x(m, n))
                            || case when coalesce(j.Prim, '') <> '' then E'\r\n' || j.Prim else '' end end
      from lai_docs t
     where t.ID = j.ID
       and (t.Reestr <> v_reestr or t.Msgs is not null
            or (j.SpPlatState_ID, j.SpBase_id, j.DatForUnachPlat) is distinct from (t.State, t.Base, t.DatFor));
  else
    -- the waiting documents go into the journal with what was found for them in the same pass, not
    -- rewritten in the waiting table first: its columns in their order, the found ones from lai_docs
    select string_agg(case lower(a.attname)
             when 'spplatstate_id' then 'case when t.ID is null then j.SpPlatState_ID else t.State end'
             when 'spbase_id' then 'case when t.ID is null then j.SpBase_id else t.Base end'
             when 'datforunachplat' then 'case when t.ID is null then j.DatForUnachPlat else t.DatFor end'
             when 'spunpreestr_id' then 'case when t.Reestr <> $1 then t.Reestr else j.SpUNPReestr_ID end'
             when 'prim' then $q$case when t.Msgs is null then j.Prim
                                     else (select string_agg($2 || ': ' || m, E'\r\n' order by n desc)
                                             from unnest(t.Msgs) with ordinality x(m, n))
                                          || case when coalesce(j.Prim, '') <> '' then E'\r\n' || j.Prim else '' end end$q$
             when 'adduser_id' then 'case when t.ID is null then j.AddUser_ID else $3 end'
             when 'adddat' then 'case when t.ID is null then j.AddDat else $4 end'
             when 'spplatdoctype_id' then
               $q$case when t.ID is not null and j.SpPlatDocType_ID is null and j.ImportPlatTypeStr is not null
                       then (select min(k.ID) from SpPlatDocType k
                              where k.FullName = j.ImportPlatTypeStr or k.Name = j.ImportPlatTypeStr)
                       else j.SpPlatDocType_ID end$q$
             else 'j.' || quote_ident(a.attname) end, ', ' order by a.attnum)
      into v_cols
      from pg_attribute a
     where a.attrelid = 'pg_temp.import_docs'::regclass and a.attnum > 0 and not a.attisdropped;
    -- written once, as recognised; the refusal of a closed journal was asked of them as they came
    perform set_config('ormel.pp_checked', 'on', true);
    execute 'insert into UppJournal select ' || v_cols
            || ' from pg_temp.import_docs j left join lai_docs t on t.ID = j.ID order by j.ID'
      using v_reestr, v_today, op.User_ID, op.DatOper;
    truncate pg_temp.import_docs;
    perform set_config('ormel.pp_checked', '', true);
  end if;

  -- one protocol row a document: a finding is an error with the note as the document carries it. Read
  -- from the working table: the journal's statistics do not know the file's documents yet, and a join
  -- with the journal walks all of it
  insert into UArProtocol (ID, UPlatOper_ID, Arenda_ID, Subj_ID, Table_ID, Ar_ID, UppJournal_ID, Summa, SpArProtocol_ID,
                           SpOperStatus_ID, Prim, LastAccess)
  select nextval(v_protocolseq)::integer, v_platoper_id, null, null, 151, t.ID, t.ID, t.Summa, 10,
         case when t.Msgs is not null then 2 else 0 end,
         left(case when t.Msgs is not null then (select j.Prim from UppJournal j where j.ID = t.ID)
                   when t.Reestr <> v_reestr then
                     'Перемещен из "' || coalesce(v_reestrname, '') || '" в реестр "'
                     || case when t.Reestr = 255 then 'НЕРАСПОЗНАННЫЕ ПЛАТЕЖИ' else coalesce(r.Name, '') end || '"' end, 4096),
         localtimestamp
    from lai_docs t left join SpUNPReestr r on r.ID = t.Reestr
   order by t.ID;
  get diagnostics v_uarprotocol_poolcount = row_count;
  select max(ap.ID) into v_uarprotocol_id from UArProtocol ap where ap.UPlatOper_ID = v_platoper_id and ap.Table_ID = 151;
end
$$;
