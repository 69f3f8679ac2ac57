-- Correction and refusal of a payment document: the document is never edited in place; its
-- distributions go and new journal rows linked to it (PredPPJournal_ID) carry the minus of the old
-- sum, the corrected sum, the rest, or the refusal. A check that fails is given back as ErrMsg and
-- nothing is written.

-- A new journal row as a copy of the document's payer and purpose, with the given money and dates.
create function core.AddUppJournalFrom(v_src integer, v_state integer, v_reestr integer, v_dat timestamp,
  v_datepost timestamp, v_summa numeric, v_total numeric, v_prim text, v_oper integer, v_docs_id integer,
  v_user_id integer) returns integer
  language plpgsql
as $$
declare
  v_id integer := gen.GetGenValue('UppJournal');
begin
  insert into UppJournal (ID, SpPlatState_ID, SpPlatDocType_ID, Dat, Summa, TotalSum, INN, KPP, Name, PlatNum, PlatNazn,
                          Adr, OKATO, OFK, KBK, Prim, Arenda_ID, UPlatOper_ID, SpUNPReestr_ID, DatePost, PlatBIK,
                          PlatAccount, PoluchName, PoluchAccount, PoluchBIK, PoluchINN, PoluchKPP, NalPeriod, Docs_ID,
                          PredPPJournal_ID, DatePlatDoc, SpBase_ID, OKTMO, VidPP, UIN, AddUser_ID, AddDat, LastAccess)
  select v_id, v_state, j.SpPlatDocType_ID, v_dat, v_summa, v_total, j.INN, j.KPP, j.Name, j.PlatNum, j.PlatNazn,
         j.Adr, j.OKATO, j.OFK, j.KBK, left(v_prim, 8000), j.Arenda_ID, v_oper, v_reestr, v_datepost, j.PlatBIK,
         j.PlatAccount, j.PoluchName, j.PoluchAccount, j.PoluchBIK, j.PoluchINN, j.PoluchKPP, j.NalPeriod, v_docs_id,
         j.ID, j.DatePlatDoc, j.SpBase_ID, j.OKTMO, j.VidPP, j.UIN, v_user_id, localtimestamp, localtimestamp
    from UppJournal j
   where j.ID = v_src;
  return v_id;
end
$$;

-- The document's distributions go; the current ones are written to the audit first.
create function core.DropDistributions(v_ppjournal_id integer, v_user_id integer) returns void
  language plpgsql
as $$
declare
  n record;
begin
  for n in select u.ID, u.Arenda_ID, u.Summa, u.Dat from UNachPlat u
            where u.UPPJournal_ID = v_ppjournal_id and u.SpUNPState_ID = 2 loop
    perform spAUDIT('UppJournal_ID', 'UnachPlat', 3, n.ID, n.Arenda_ID, v_user_id, v_ppjournal_id::varchar, null);
    perform spAUDIT('Summa', 'UnachPlat', 3, n.ID, n.Arenda_ID, v_user_id, n.Summa::varchar, null);
    perform spAUDIT('Dat', 'UnachPlat', 3, n.ID, n.Arenda_ID, v_user_id, to_char(n.Dat, 'DD.MM.YYYY'), null);
  end loop;
  delete from UNachPlatDocsLink l using UNachPlat u where l.UNachPlat_ID = u.ID and u.UPPJournal_ID = v_ppjournal_id;
  delete from UNachPlat u where u.UPPJournal_ID = v_ppjournal_id;
end
$$;

-- The budget codes (texts of any time) whose receipts are never corrected into new rows nor refused.
create function core.UncorrectableKBK(v_kbk varchar, v_on timestamp) returns boolean
  language sql stable
as $$
  select coalesce(GetConst('UvUppCorrectRec3', ''), '') <> ''
         and exists (select 1 from SpKBK k join SpKBKHist h on h.Sp_ID = k.ID
                      where k.Code = GetConst('UvUppCorrectRec3', '') and h.KBK = btrim(v_kbk)
                        and (v_on is null or v_on::date between coalesce(h.BegDat, date '1900-01-01')::date
                                                          and coalesce(h.EndDat, date '2079-01-01')::date))
$$;

create function public.uppCancel(v_id integer, v_datepost timestamp, v_summa numeric, v_docs_id integer,
  v_user_id integer, inout v_errmsg text)
  language plpgsql
as $$
declare
  d record;
  f record;
begin
  v_errmsg := '';
  select * into d from UppJournal j where j.ID = v_id;
  if d.ID is null then
    v_errmsg := 'Выбранный платеж не найден';
  elsif core.UncorrectableKBK(d.KBK, coalesce(d.DatePost, d.Dat)) then
    v_errmsg := 'КБК у выбранного платежа относится к доходам от ЗУ, собственность на которые не разграничена, отказаться от него нельзя';
  elsif d.SpPlatState_ID in (60, 61, 62, 72) then
    v_errmsg := 'Выбранный платеж уже является уточнением, или отказом.';
  elsif v_datepost::date > GetTekDate() then
    v_errmsg := 'Выбранный платеж не может иметь дату поступления в будущем.';
  elsif abs(coalesce(v_summa, 0)) > abs(coalesce(d.Summa, 0)) then
    v_errmsg := 'Сумма отказа не может быть больше исходной суммы';
  elsif sign(coalesce(v_summa, 0)) * sign(coalesce(d.Summa, 0)) < 0 then
    v_errmsg := 'Сумма отказа должна иметь тот же знак, что и основная сумма';
  end if;
  if v_errmsg <> '' then
    return;
  end if;
  perform core.DropDistributions(v_id, v_user_id);
  for f in select j.ID from UppJournal j where j.PredPPJournal_ID = v_id loop
    perform core.DropDistributions(f.ID, v_user_id);
    delete from UppJournal j where j.ID = f.ID;
  end loop;
  if coalesce(v_summa, 0) <> 0 then
    perform core.AddUppJournalFrom(v_id, d.SpPlatState_ID, d.SpUNPReestr_ID, v_datepost, v_datepost, -v_summa, -v_summa,
      SetTextStr('Отказ от поступления с ID=' || v_id || ' на сумму ' || SumToStr(v_summa) || ' руб.', d.Prim),
      d.UPlatOper_ID, nullif(v_docs_id, 0), v_user_id);
  end if;
end
$$;

create function public.uppCorrect(v_id integer, v_spunpreestr_id integer, v_kbk varchar, v_datepost timestamp,
  v_dat timestamp, v_docs_id integer, v_user_id integer, v_summa numeric, inout v_errmsg text, v_oktmo varchar,
  v_poluchinn varchar, v_poluchkpp varchar, v_ufkguid varchar default null, v_uplatoperauto_id integer default null)
  language plpgsql
as $$
declare
  d record;
  v_pred record;
  v_reestr integer := coalesce(v_spunpreestr_id, 0);
  v_docs integer := nullif(v_docs_id, 0);
  v_base integer := (select u.SpBase_ID from AdmUsers u where u.ID = v_user_id);
  v_storn boolean := GetConst('UppCorrectChastichAllSumStorn', 'N') = 'Y';
  v_fromimport boolean := GetConst('LAutoImportPlat_uppCorrect', 'N') = 'Y';
  v_datforunach text := GetConst('UppCorrect_DatForUnachPlat', 'N');
  v_full boolean;
  v_docwork text;
  v_minuspost timestamp;
  v_oper integer;
  v_s integer;
  v_rec3 boolean;
  v_prim text;
  v_firstpost timestamp;
  v_newid integer;
  v_newstate integer;
  v_earlier timestamp;
  v_regional boolean;
  v_restpost timestamp;
  v_pair integer;
  v_pairstate integer;
begin
  v_errmsg := '';
  -- the regional mode: the customer's own organisation (the smallest Velko_ID) is of the region's city
  v_regional := coalesce(GetConst('uppCorrect_RegionName', ''), '') <> ''
                and exists (select 1 from UrFiz u
                             where u.ID = (select min(m.V) from Const c
                                           cross join lateral (select case when btrim(c.Val) ~ '^[0-9]{1,9}$'
                                                                           then btrim(c.Val)::integer end as V) m
                                           where lower(c.WorkName) = 'velko_id')
                               and position(lower(GetConst('uppCorrect_RegionName', '')) in lower(coalesce(u.Name, ''))) > 0);
  if v_reestr = 0 then
    v_reestr := coalesce((select min(k.SpUnpReestr2_ID) from spKBK k
                           where exists (select 1 from SpKBKHist h where h.Sp_ID = k.ID and h.KBK = btrim(v_kbk))), 0);
    if v_reestr = 0 then
      v_reestr := 255;
    end if;
  end if;
  select * into d from UppJournal j where j.ID = v_id;
  select * into v_pred from UppJournal j where j.ID = d.PredPPJournal_ID;
  if v_pred.ID is not null and sign(d.Summa) * sign(v_pred.Summa) < 0
     and position('Отказ от поступления с' in coalesce(d.Prim, '')) = 0 then
    v_errmsg := 'Для уточнения необходимо выбрать либо первичный платеж, либо нормальное уточнение';
  elsif coalesce(v_summa, 0) = 0 then
    v_errmsg := 'Сумма уточнения не может быть нулевой';
  elsif abs(v_summa) > abs(d.Summa) then
    v_errmsg := 'Сумма уточнения не может быть больше исходной суммы';
  elsif sign(v_summa) * sign(d.Summa) < 0 then
    v_errmsg := 'Сумма уточнения должна иметь тот же знак, что и основная сумма';
  elsif d.ID is null then
    v_errmsg := 'Уточняемый платеж не найден';
  elsif v_datepost::date > GetTekDate() or v_dat::date > GetTekDate() then
    v_errmsg := 'Дата уточнения не может быть в будущем';
  end if;
  if v_errmsg <> '' then
    return;
  end if;

  v_full := d.Summa = v_summa;
  v_docwork := (select t.WorkName from Docs x join SpDocType t on t.ID = x.SpDocType_ID where x.ID = v_docs);
  if d.SpPlatState_ID in (1, 61, 62)
     or (GetConst('uppCorrect_DatePost_10PlatState', 'N') = 'Y' and coalesce(v_docwork, '') <> 'UV' and v_full) then
    v_minuspost := v_datepost;
  else
    v_minuspost := d.DatePost;
  end if;
  v_restpost := case when v_regional then d.DatePost else v_minuspost end;
  v_oper := coalesce(nullif(v_uplatoperauto_id, 0), d.UPlatOper_ID);

  perform core.DropDistributions(v_id, v_user_id);
  -- earlier corrections, three generations deep, give way to this one
  delete from UNachPlat u using UppJournal c1, UppJournal c2, UppJournal c3
   where c1.PredPPJournal_ID = v_id and c2.PredPPJournal_ID = c1.ID and c3.PredPPJournal_ID = c2.ID
     and u.UPPJournal_ID = c3.ID;
  delete from UppJournal c3 using UppJournal c1, UppJournal c2
   where c1.PredPPJournal_ID = v_id and c2.PredPPJournal_ID = c1.ID and c3.PredPPJournal_ID = c2.ID;
  delete from UNachPlat u using UppJournal c1, UppJournal c2
   where c1.PredPPJournal_ID = v_id and c2.PredPPJournal_ID = c1.ID and u.UPPJournal_ID = c2.ID;
  delete from UppJournal c2 using UppJournal c1 where c1.PredPPJournal_ID = v_id and c2.PredPPJournal_ID = c1.ID;
  delete from UNachPlat u using UppJournal c1 where c1.PredPPJournal_ID = v_id and u.UPPJournal_ID = c1.ID;
  select c1.AddDat into v_earlier from UppJournal c1 where c1.PredPPJournal_ID = v_id order by c1.ID limit 1;
  if found then
    d.Prim := coalesce(d.Prim, '') || E'\r\n'
              || 'Было удалено предыдущее уточнение по причине импорта повторного уточнения для данного платежа '
              || '(предыдущее уточянение было проведено ' || to_char(v_earlier, 'DD.MM.YYYY')
              || '). Имеющиеся распределения были удалены.';
    delete from UppJournal c1 where c1.PredPPJournal_ID = v_id;
  end if;

  v_s := case when d.SpPlatState_ID in (1, 60, 61, 62) then 62 else 11 end;
  v_rec3 := core.UncorrectableKBK(d.KBK, null);
  v_prim := 'Уточнение поступления с ID=' || v_id
            || case when v_dat::date is distinct from d.Dat::date
                    then ', изначально дата платежа была ' || to_char(d.Dat, 'DD.MM.YYYY') else '' end;
  if not v_rec3 then
    perform core.AddUppJournalFrom(v_id, case when not v_storn and not v_full then 1 else v_s end, d.SpUNPReestr_ID,
      d.Dat, v_minuspost, case when v_storn then -d.Summa else -v_summa end, -d.Summa, v_prim, v_oper, v_docs, v_user_id);
  end if;
  -- the receipt date of the first of the document's line (itself, its predecessor, theirs)
  select coalesce(p2.DatePost, p1.DatePost, d.DatePost) into v_firstpost
    from UppJournal x
    left join UppJournal p1 on p1.ID = x.PredPPJournal_ID
    left join UppJournal p2 on p2.ID = p1.PredPPJournal_ID
   where x.ID = v_id;
  if not v_full and not v_rec3 and not v_fromimport and v_storn then
    v_newid := core.AddUppJournalFrom(v_id, case when d.SpPlatState_ID in (1, 60, 61, 62) then 1 else 11 end,
      d.SpUNPReestr_ID, d.Dat, v_restpost, d.Summa - v_summa, d.Summa - v_summa, v_prim, v_oper, v_docs, v_user_id);
    update UppJournal j
       set SpBase_ID = v_base,
           DatForUnachPlat = case v_datforunach when 'Y' then d.DatePost when 'J' then v_minuspost end
     where j.ID = v_newid;
    if v_regional then
      -- the corrected part once more on the new register, in at the old receipt date and out at the new
      v_pairstate := case when v_reestr = 255 then 10 else v_s end;
      for v_pair in select 1 union all select -1 loop
        v_newid := core.AddUppJournalFrom(v_id, v_pairstate, v_reestr, v_dat,
          case when v_pair = 1 then d.DatePost else v_datepost end, v_pair * v_summa, v_summa, v_prim, v_oper, v_docs,
          v_user_id);
        update UppJournal j
           set OKATO = v_oktmo, PoluchINN = v_poluchinn, PoluchKPP = v_poluchkpp, UFKGUID = v_ufkguid, VidPP = 'PP',
               SpBase_ID = v_base,
               DatForUnachPlat = case when v_datforunach = 'Y' and coalesce(d.VidPP, '') <> 'ZF_PP' then v_firstpost end
         where j.ID = v_newid;
      end loop;
    end if;
  end if;
  if not core.UncorrectableKBK(v_kbk, null) and not v_fromimport then
    v_newid := core.AddUppJournalFrom(v_id, case when v_reestr = 255 then 10 else 1 end, v_reestr, v_dat, v_datepost,
      v_summa, v_summa, v_prim, v_oper, v_docs, v_user_id);
    update UppJournal j
       set OKATO = v_oktmo, KBK = v_kbk, PoluchINN = v_poluchinn, PoluchKPP = v_poluchkpp, UFKGUID = v_ufkguid,
           VidPP = 'PP', SpBase_ID = v_base,
           DatForUnachPlat = case when v_datforunach = 'Y' and coalesce(d.VidPP, '') <> 'ZF_PP' then v_firstpost
                                  when v_datforunach = 'J' then v_datepost end
     where j.ID = v_newid;
  end if;
  v_newstate := case when d.SpPlatState_ID = 72 then 72 when v_storn or v_full then v_s else 1 end;
  perform spAUDIT('SpPlatState_ID', 'UppJournal', 2, v_id, v_id, v_user_id, d.SpPlatState_ID::varchar,
                  v_newstate::varchar);
  update UppJournal j
     set Docs_ID = v_docs, SpPlatState_ID = v_newstate, Prim = d.Prim, LastAccess = localtimestamp
   where j.ID = v_id;
end
$$;
