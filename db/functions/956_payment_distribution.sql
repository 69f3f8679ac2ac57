-- The system's own distribution of payment documents: to the tenant found by the payer's tax number,
-- and onto contracts (the one asked, the document's contract code, the payer's only contract, the
-- contract whose number the purpose names, or in proportion to the tenant's accruals).

-- The undistributed sum of a document.
create function public.UGetPSum(v_ppjournal_id integer) returns numeric
  language sql stable
as $$
  select j.Summa - coalesce((select sum(n.Summa) from UNachPlat n where n.UPPJournal_ID = j.ID and n.SpUNPState_ID = 2), 0)
    from UppJournal j where j.ID = v_ppjournal_id
$$;

-- The payment kind a run writes: the asked kind where it is a payment kind, else the lowest payment
-- kind of the asked kind's line (a register of other income has its own).
create function core.PayKind(v_kind integer, v_reestr integer) returns integer
  language sql stable
as $$
  select coalesce(
    (select t.ID from SpUNPType t where t.SpMainNPType_ID = 2 and t.ForSpUNPReestr_ID = v_reestr
        and coalesce(t.IsDel, 'N') <> 'Y' order by t.ID limit 1),
    (select t.ID from SpUNPType t where t.ID = v_kind and t.SpMainNPType_ID = 2),
    (select t.ID from SpUNPType t where t.SpMainNPType_ID = 2
        and t.ForNach_ID = case when v_kind in (22, 23) then 12 else 11 end order by t.ID limit 1),
    v_kind)
$$;

-- One payment row of a document: its remainder onto the contract (or only the subject).
create function core.AddPlatRow(v_doc integer, v_reestr integer, v_arenda_id integer, v_subj_id integer, v_kind integer,
  v_summa numeric, v_kbk integer, v_platoper_id integer, v_user_id integer) returns integer
  language plpgsql
as $$
declare
  v_id integer := gen.GetGenValue('UNachPlat');
  v_period integer;
  v_god integer;
begin
  -- the period and year the payer named in the tax period
  if GetConst('ShowPeriodForPlat', 'N') = 'Y' then
    select p.v_spperiod_id, p.v_god into v_period, v_god
      from UppJournal j cross join lateral GetPeriodForPlatNalPeriod(v_arenda_id, j.Dat, j.NalPeriod, 0, 0) p
     where j.ID = v_doc;
  end if;
  insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, UPlatOper_ID, UPlatOper_ID_Last,
                         UPPJournal_ID, SpUNPType_ID, SpPlatDocType_ID, PlatNum, Dat, DatePlatDoc, Summa, SpKBK_ID, Prim,
                         User_ID, ChangeDat, LastAccess, SpPeriod_ID, God)
  select v_id, v_reestr, v_arenda_id, v_subj_id, 2, v_platoper_id, v_platoper_id, j.ID, v_kind, j.SpPlatDocType_ID,
         j.PlatNum, coalesce(j.DatForUnachPlat, j.Dat), j.Dat, round(v_summa, 2), v_kbk,
         left(SetTextStr(j.PlatNazn, j.Prim), 8000), v_user_id, localtimestamp, localtimestamp,
         nullif(v_period, 0), nullif(v_god, 0)
    from UppJournal j where j.ID = v_doc;
  return v_id;
end
$$;

-- Whether the document's code text names another code than the contract's (never when either is empty).
create function core.KBKDiffers(v_arenda_kbk integer, v_doc_kbk varchar, v_dat timestamp, v_base integer) returns boolean
  language sql stable
as $$
  select v_arenda_kbk is not null and coalesce(btrim(v_doc_kbk), '') <> ''
         and GetKBKID_ForSpBase_ID(v_doc_kbk, v_dat, v_base) <> v_arenda_kbk
$$;

-- A name as the name searches compare it: upper case, the legal forms in short, no quotes or signs.
create function public.Conv_ReplaceName(v_name text) returns text
  language sql immutable
as $$
  select btrim(regexp_replace(
           replace(replace(replace(replace(replace(replace(replace(upper(coalesce(v_name, '')), 'Ё', 'Е'),
             'ОБЩЕСТВО С ОГРАНИЧЕННОЙ ОТВЕТСТВЕННОСТЬЮ', 'ООО'), 'ОТКРЫТОЕ АКЦИОНЕРНОЕ ОБЩЕСТВО', 'ОАО'),
             'ЗАКРЫТОЕ АКЦИОНЕРНОЕ ОБЩЕСТВО', 'ЗАО'), 'ПУБЛИЧНОЕ АКЦИОНЕРНОЕ ОБЩЕСТВО', 'ПАО'),
             'АКЦИОНЕРНОЕ ОБЩЕСТВО', 'АО'), 'ИНДИВИДУАЛЬНЫЙ ПРЕДПРИНИМАТЕЛЬ', 'ИП'),
           '[^[:alnum:]]+', ' ', 'g'))
$$;

-- Whether a name stands, as whole words, inside a text; both as Conv_ReplaceName gives them.
create function core.NameIn(v_name text, v_text text) returns boolean
  language sql immutable
as $$
  select coalesce(v_name, '') <> '' and position(' ' || v_name || ' ' in ' ' || coalesce(v_text, '') || ' ') > 0
$$;

-- The payer's name of a document: the part UppJournal_Name_In_Part names ("<separator> <number>"),
-- else the whole name.
create function core.PayerNamePart(v_name text) returns text
  language sql stable
as $$
  with c as (select GetConst('UppJournal_Name_In_Part', '') as V),
       p as (select substring(c.V from '^(.*) ([0-9]+)$') as Sep, substring(c.V from ' ([0-9]+)$')::integer as N from c)
  select coalesce(nullif(btrim(case when p.Sep <> '' and p.N > 0 then split_part(coalesce(v_name, ''), p.Sep, p.N) end), ''),
                  coalesce(v_name, ''))
    from p
$$;

-- Whether a contract fits a document's budget code (its ID, or the document names none) and OKATO
-- (empty: no matching).
create function core.PlatDogFits(v_arenda_kbk integer, v_okato text, v_oktmo text, v_bykbk boolean, v_doc_kbk integer,
  v_doc_kbktext text, v_doc_okato text) returns boolean
  language sql immutable
as $$
  select (not v_bykbk or v_arenda_kbk is null or coalesce(btrim(v_doc_kbktext), '') = '' or v_doc_kbk = v_arenda_kbk)
         and (coalesce(v_doc_okato, '') = '' or v_doc_okato in (coalesce(v_okato, ''), coalesce(v_oktmo, '')))
$$;

create function public.LAutoPlatDog(v_reestr integer, v_withokato integer, v_withpropmode integer,
  v_forplatoperid integer, v_forppjournalid integer, v_forsubjid integer, v_platoperid integer, v_user_id integer,
  inout v_allwork integer, inout v_allplat integer, inout v_allsum numeric, inout v_allwarn integer,
  inout v_allerr integer, inout v_resstr text, v_forardogid integer default 0)
  language plpgsql
as $$
declare
  v_reg record;
  v_bykbk boolean;
  v_label text;
  v_base integer := 0;
  -- archived contracts too, of land leases always, of leases unless only current ones are asked
  v_states integer[] := array[2, 21];
  v_archived boolean := GetConst('NFAutoPlatDogOnlyActualDog', 'N') <> 'Y';
  v_looknum boolean := GetConst('LookDogNumInPlatNazn', 'N') = 'Y';
  v_pen boolean := coalesce((select r.Enabled from SpUNPReestr r where r.ID = 245), 'N') = 'Y';
  v_banks text[] := regexp_split_to_array(btrim(GetConst('INNBankForPlat', '')), '[^0-9]+');
  v_fio boolean := GetConst('FIOForPlat', 'N') = 'Y';
  v_numlen integer := greatest(coalesce(nullif(btrim(GetConst('LookDogNum_NumLenth', '3')), '')::integer, 3), 1);
  j record;
  v_rest numeric;
  v_inn text;
  v_okato text;
  v_byokato boolean;
  v_kind integer;
  v_err text;
  v_warn text;
  v_note text;
  v_by text;
  v_contract integer;
  v_subj integer;
  v_pk integer;
  v_row integer;
  v_n integer;
  v_kbk integer;
  c record;
  v_total numeric;
  v_part numeric;
  v_done numeric;
  v_i integer;
  v_cnt integer;
  v_period integer;
  v_purpose text;
  v_payer text;
  v_purposen text;
  v_dat timestamp;
  v_dockbk integer;
  v_fitokato text;
  v_numwarn text;
begin
  v_allplat := 0; v_allsum := 0; v_allwarn := 0; v_allerr := 0; v_resstr := '';
  v_allwork := coalesce(v_allwork, 0);
  select * into v_reg from SpUNPReestr r where r.ID = v_reestr;
  v_bykbk := coalesce(v_reg.WithKBK, 'N') = 'Y' or coalesce(v_reg.BuhEnabled, 'N') = 'Y';
  v_label := coalesce(nullif(btrim(v_reg.KBKLabel), ''), 'КБК');
  if GetConst('Use_UppJournal_SpBase_id', 'N') = 'Y' then
    v_base := coalesce((select u.SpBase_ID from AdmUsers u where u.ID = v_user_id), 0);
  end if;
  if GetConst('NFAutoPlatDogForNewDog', 'N') = 'Y' or v_reestr in (202, 211, 239) then
    v_states := v_states || 1;
  end if;
  -- the contracts a document of the run may go to, with their tenants and codes: of the tenant asked
  -- only where one is (a tenant's run calls this once per document, and the register's whole list is
  -- read only by the searches that look past the tenant)
  create temp table if not exists t_platdog_all (ID integer, Subj_ID integer, DogNum text, DogDat timestamp,
                                                 SpKBK_ID integer, Reestr integer, Pred integer, OKATO text, OKTMO text,
                                                 NameN text, FullNameN text)
    on commit drop;
  truncate t_platdog_all;
  insert into t_platdog_all
  select a.ID, s.Subj_ID, a.DogNum, a.DogDat, a.SpKBK_ID, a.SpUNPReestr_ID, a.PredArenda_ID,
         case when coalesce(v_withokato, 0) <> 0 then GetOKATOForDog(a.ID) end,
         case when coalesce(v_withokato, 0) <> 0 then GetOKTMOForDog(a.ID) end,
         case when v_fio then Conv_ReplaceName(u.Name) end, case when v_fio then Conv_ReplaceName(u.FullName) end
    from AllArendaTableView a
    join ArSubj s on s.Key_ID = a.ID and s.SpSubjType_ID = 1
    left join UrFiz u on u.ID = s.Subj_ID
   where a.SpUNPReestr_ID = v_reestr and coalesce(a.IsClosed, 'N') <> 'Y'
     and (a.SpState_ID = any (v_states) or (a.SpState_ID = 3 and (a.IsLand = 'Y' or v_archived)))
     and coalesce(a.Parent_ID, 0) in (0, a.ID)
     and (v_base = 0 or a.SpBase_ID = v_base)
     and (coalesce(v_forsubjid, 0) = 0 or s.Subj_ID = v_forsubjid)
   group by a.ID, s.Subj_ID, a.DogNum, a.DogDat, a.SpKBK_ID, a.SpUNPReestr_ID, a.PredArenda_ID, u.Name, u.FullName;
  create index if not exists t_platdog_all_subj on t_platdog_all (Subj_ID);
  create temp table if not exists t_platdog_c (ID integer, Subj_ID integer, DogNum text, DogDat timestamp,
                                               SpKBK_ID integer, Reestr integer, Pred integer) on commit drop;
  for j in
    select x.* from UppJournal x
     where x.SpUNPReestr_ID = v_reestr
       and (coalesce(v_forplatoperid, 0) = 0 or x.UPlatOper_ID = v_forplatoperid)
       and (coalesce(v_forppjournalid, 0) = 0 or x.ID = v_forppjournalid)
       and (v_base = 0 or x.SpBase_ID = v_base)
       and (x.Summa < 0 or (x.Summa > 0 and UGetPSum(x.ID) > 0))
     order by x.ID
  loop
    v_err := ''; v_warn := ''; v_note := ''; v_contract := null; v_subj := null; v_pk := 51; v_row := null; v_cnt := 0;
    v_by := 'Распределено по ИНН';
    v_numwarn := '';
    v_rest := UGetPSum(j.ID);
    v_allwork := v_allwork + 1;
    v_dat := coalesce(j.DatePost, j.Dat);
    v_inn := btrim(coalesce(j.INN, ''));
    if length(v_inn) < 10 or position('000000' in v_inn) > 0 then
      v_inn := '';
    end if;
    -- a document without a code of its own is matched by nothing but its other data
    v_okato := btrim(coalesce(j.OKATO, ''));
    v_byokato := coalesce(v_withokato, 0) <> 0 and v_okato <> '';
    v_purpose := lower(coalesce(j.PlatNazn, ''));
    v_purposen := Conv_ReplaceName(j.PlatNazn);
    v_payer := Conv_ReplaceName(core.PayerNamePart(j.Name));
    -- the contracts this document's code and OKATO allow: core.PlatDogFits with these
    v_dockbk := case when v_bykbk then GetKBKID_ForSpBase_ID(j.KBK, v_dat, nullif(v_base, 0)) end;
    v_fitokato := case when v_byokato then v_okato end;
    v_kind := 21;
    if not v_pen and v_purpose !~ '(^|[^[:alpha:]])арендн' and v_purpose ~ '(^|[^[:alpha:]])пен' then
      v_kind := 22;
    elsif not v_pen and v_purpose ~ '(процентов|проценты|упущенной выгоде|упущенная выгода)' then
      v_kind := 23;
    end if;
    truncate t_platdog_c;
    if j.Summa < 0 then
      v_warn := 'Невозможно автоматически распределять возвраты на договоры субъекта, воспользуйтесь функцией распределения на конкретный договор.';
    elsif v_bykbk and GetKBKID_ForSpBase_ID(j.KBK, v_dat, nullif(v_base, 0)) = 0 then
      v_err := v_label || ' ' || coalesce(j.KBK, '') || ' не указан или не найден в классификаторе!';
    elsif v_reestr = 245 then
      v_err := 'Для реестра пеней и штрафов автоматическое распределение не предусмотрено';
    elsif coalesce(v_forardogid, 0) <> 0 then
      select a.ID, s.Subj_ID, a.SpKBK_ID into c
        from AllArendaTableView a
        left join lateral (select s.Subj_ID from ArSubj s where s.Key_ID = a.ID and s.SpSubjType_ID = 1
                              and (coalesce(v_forsubjid, 0) = 0 or s.Subj_ID = v_forsubjid)
                            order by s.BegDat desc nulls last limit 1) s on true
       where a.ID = v_forardogid and coalesce(a.IsClosed, 'N') <> 'Y' and coalesce(a.SpArDogType_ID, 0) not in (143, 163);
      if c.ID is null then
        v_err := case when coalesce(v_forsubjid, 0) = 0 then 'Договор с указанным кодом, в базе не найден'
                      else 'Договор с указанным кодом, у указанного арендатора не найден' end;
      elsif c.Subj_ID is null then
        v_err := 'Арендатор для платежа не определен (в договоре не указан)';
      elsif v_bykbk and core.KBKDiffers(c.SpKBK_ID, j.KBK, v_dat, nullif(v_base, 0)) then
        v_err := 'Договор с указанным кодом имеет КБК, отличный от КБК платежа';
      elsif v_byokato and v_okato not in (GetOKATOForDog(c.ID), GetOKTMOForDog(c.ID)) then
        v_err := 'Договор с указанным кодом имеет ОКАТО/ОКАТМО, отличный от ОКАТО/ОКАТМО платежа';
      else
        v_contract := c.ID; v_subj := c.Subj_ID; v_pk := 55; v_note := 'Распределено на указанный договор';
      end if;
    elsif coalesce(j.Arenda_ID, 0) <> 0 and coalesce(v_forsubjid, 0) = 0 then
      select a.ID, s.Subj_ID, a.SpKBK_ID into c
        from AllArendaTableView a
        left join lateral (select s.Subj_ID from ArSubj s where s.Key_ID = a.ID and s.SpSubjType_ID = 1
                            order by s.BegDat desc nulls last limit 1) s on true
       where a.ID = j.Arenda_ID and coalesce(a.IsClosed, 'N') <> 'Y';
      if c.ID is null then
        v_err := 'Договор с кодом, указанным в платежном документе, в базе не найден';
      elsif c.Subj_ID is null then
        v_err := 'Субъект для платежа не определен (в договоре не указан)';
      else
        if v_bykbk and core.KBKDiffers(c.SpKBK_ID, j.KBK, v_dat, nullif(v_base, 0)) then
          v_warn := v_label || ' договора отличен от ' || v_label || ' платежного документа на дату поступления платежа';
        end if;
        v_contract := c.ID; v_subj := c.Subj_ID; v_pk := 55; v_note := 'Распределено по коду в платежном документе';
      end if;
    elsif coalesce(v_forsubjid, 0) = 0 and v_inn <> '' and v_inn = any (v_banks) then
      -- a bank's number says nothing of the payer: the tenant by name, else the contract by number
      if v_fio then
        select count(distinct t.Subj_ID), min(t.Subj_ID) into v_n, v_subj
          from t_platdog_all t
         where core.PlatDogFits(t.SpKBK_ID, t.OKATO, t.OKTMO, v_bykbk, v_dockbk, j.KBK, v_fitokato)
           and (core.NameIn(t.NameN, v_payer) or core.NameIn(t.FullNameN, v_payer) or core.NameIn(t.NameN, v_purposen)
                or core.NameIn(t.FullNameN, v_purposen));
        if v_n <> 1 then
          v_err := '(ИНН Банка) Не найден единственный (' || v_n || ') субъект по Наименованию';
        elsif (select count(distinct t.ID) from t_platdog_all t
                where t.Subj_ID = v_subj and core.PlatDogFits(t.SpKBK_ID, t.OKATO, t.OKTMO, v_bykbk, v_dockbk, j.KBK, v_fitokato)) <> 1 then
          v_err := '(ИНН Банка) У найденного по Наименованию арендатора нет единственного договора';
        else
          select t.ID into v_contract from t_platdog_all t
           where t.Subj_ID = v_subj and core.PlatDogFits(t.SpKBK_ID, t.OKATO, t.OKTMO, v_bykbk, v_dockbk, j.KBK, v_fitokato) limit 1;
          v_pk := 56; v_note := 'Распределено по наименованию плательщика как платеж от банка';
        end if;
      end if;
      if v_contract is null then
        select count(distinct t.ID), min(t.ID) into v_n, v_contract from t_platdog_all t
         where core.PlatDogFits(t.SpKBK_ID, t.OKATO, t.OKTMO, v_bykbk, v_dockbk, j.KBK, v_fitokato)
           and length(btrim(t.DogNum)) >= v_numlen and position(lower(btrim(t.DogNum)) in v_purpose) > 0;
        if v_n = 1 then
          select min(t.Subj_ID) into v_subj from t_platdog_all t where t.ID = v_contract;
          v_err := ''; v_pk := 56; v_note := 'Распределено по номеру договора в примечании как платеж от банка';
        else
          v_contract := null; v_subj := null;
          v_err := SetTextStr(v_err, case when v_n = 0 then '(ИНН банка) Не найдено совпадений по номеру договора'
                                          else '(ИНН банка) Найдено несколько (' || v_n || ') совпадений по номеру договора' end);
        end if;
      end if;
    else
      -- the payer: the subject asked, else the tenants of that tax number
      if coalesce(v_forsubjid, 0) <> 0 then
        v_note := 'Распределение на указанного арендатора (Код ' || v_forsubjid || ')';
        select u.ID, btrim(u.INN) as INN into c from UrFiz u where u.ID = v_forsubjid;
        if c.ID is null then
          v_err := 'Указанный арендатор в базе не найден!';
        elsif v_inn <> '' and coalesce(c.INN, '') <> v_inn then
          v_warn := 'ИНН указанного арендатора (' || coalesce(c.INN, '') || ') отличен от ИНН платежного документа ('
                    || v_inn || ')';
        end if;
        v_subj := c.ID;
      elsif v_inn = '' and coalesce(btrim(j.DogNum), '') <> '' then
        -- no payer's number: the contract by the number the document names
        select count(*), min(a.ID) into v_n, v_contract
          from AllArendaTableView a
         where btrim(a.DogNum) = btrim(j.DogNum) and a.SpUNPReestr_ID = v_reestr
           and (a.SpState_ID = any (v_states) or (a.SpState_ID = 3 and (a.IsLand = 'Y' or v_archived)))
           and coalesce(a.IsClosed, 'N') <> 'Y' and coalesce(a.Parent_ID, 0) in (0, a.ID)
           and (v_base = 0 or a.SpBase_ID = v_base);
        if v_n = 0 then
          v_err := 'В базе не найдено договоров с указанным номером договора...';
        elsif v_n > 1 then
          v_err := 'В базе найдено более 1 договора с указанным номером ' || btrim(j.DogNum);
        else
          v_subj := null;
          v_pk := 58;
          v_note := 'Распределено по номеру договора в платежном документе';
        end if;
        if v_pk <> 58 then
          v_contract := null;
        end if;
      elsif v_inn = '' then
        -- no payer's number: the tenant whose name the payer's name holds
        v_n := 0;
        if v_fio then
          select count(distinct t.Subj_ID), min(t.Subj_ID) into v_n, v_subj
            from t_platdog_all t
           where core.PlatDogFits(t.SpKBK_ID, t.OKATO, t.OKTMO, v_bykbk, v_dockbk, j.KBK, v_fitokato)
             and (core.NameIn(t.NameN, v_payer) or core.NameIn(t.FullNameN, v_payer));
        end if;
        if v_n = 1 then
          v_by := 'Распределено по Наименованию плательщика';
        else
          v_subj := null;
          v_err := 'ИНН плат.документа не указан';
        end if;
      else
        select count(*), min(u.ID) into v_n, v_subj from UrFiz u where btrim(u.INN) = v_inn and coalesce(u.SpState_ID, 0) <> 3;
        if v_n = 0 then
          v_err := 'Субъект с ИНН ' || v_inn || ' в базе не найден';
        elsif v_n > 1 then
          v_err := 'В базе найдено более одного (' || v_n || ') субъекта с ИНН ' || v_inn;
        end if;
      end if;
      if v_err = '' and v_pk <> 58 then
        insert into t_platdog_c
        select t.ID, t.Subj_ID, t.DogNum, t.DogDat, t.SpKBK_ID, t.Reestr, t.Pred
          from t_platdog_all t
         where t.Subj_ID = v_subj and core.PlatDogFits(t.SpKBK_ID, t.OKATO, t.OKTMO, v_bykbk, v_dockbk, j.KBK, v_fitokato);
        select count(*) into v_cnt from t_platdog_c;
        if v_cnt = 0 then
          v_err := 'У арендатора нет договоров аренды'
                   || case when v_bykbk then ' с данным ' || v_label || ' (' || coalesce(j.KBK, '') || ')' else '' end
                   || case when v_byokato then ' с данным ОКТМО/ОКАТО (' || v_okato || ')' else '' end;
        elsif v_cnt = 1 and v_looknum and v_by = 'Распределено по ИНН' then
          -- the payer's only contract, when the purpose names its number
          select t.ID into v_contract from t_platdog_c t
           where length(btrim(t.DogNum)) >= v_numlen and position(lower(btrim(t.DogNum)) in v_purpose) > 0;
          if v_contract is null then
            v_warn := 'В назначении платежа не найден номер договора аренды';
          else
            v_pk := 56; v_note := SetTextStr(v_note, 'Распределено по ИНН и Назначению платежа');
          end if;
        elsif v_cnt = 1 then
          select t.ID into v_contract from t_platdog_c t;
          v_pk := 56; v_note := SetTextStr(v_note, v_by);
        else
          -- the contract whose number the purpose names
          select count(*), min(t.ID) into v_n, v_contract from t_platdog_c t
           where length(btrim(t.DogNum)) >= v_numlen and position(lower(btrim(t.DogNum)) in v_purpose) > 0;
          if v_n = 1 then
            v_pk := 56; v_note := SetTextStr(v_note, 'Распределено по номеру договора в примечании и ИНН');
          else
            v_contract := null;
            if coalesce(btrim(j.DogNum), '') <> '' then
              -- the contract the document names by its number
              select count(*), min(t.ID) into v_n, v_contract from t_platdog_c t
               where btrim(t.DogNum) = btrim(j.DogNum);
              if v_n = 1 then
                v_pk := 58; v_note := SetTextStr(v_note, 'Распределено по номеру договора в платежном документе');
              else
                v_contract := null;
                v_numwarn := 'Договор с номером ' || btrim(j.DogNum) || ' в базе не нaйден, либо договор "закрыт"';
              end if;
            end if;
          end if;
        end if;
      end if;
    end if;

    if v_err = '' and v_warn = '' and v_contract is null and v_cnt > 1 and v_rest > 0 then
      if coalesce(v_withpropmode, 0) = 0 then
        v_warn := SetTextStr(v_numwarn, 'У арендатора найдено более 1 (' || v_cnt || ') договора аренды');
      else
        -- in proportion to the rent accrued to each contract for the document's period
        select x.ID into v_period from SpPeriod x
         where x.SpPeriodType_ID = (select t.SpPeriodType_ID from SpUNPThreme t where t.ID = v_reg.SpUNPThreme_ID)
           and extract(month from j.Dat) between x.BegMes and x.EndMes
         order by x.NumPeriod limit 1;
        create temp table if not exists t_platdog_p (ID integer, DogNum text, DogDat timestamp, S numeric) on commit drop;
        truncate t_platdog_p;
        insert into t_platdog_p
        select t.ID, t.DogNum, t.DogDat,
               coalesce((select sum(n.Summa) from UNachPlat n
                          where n.Arenda_ID = t.ID and n.Subj_ID = v_subj and n.SpUNPType_ID = 11 and n.SpUNPState_ID = 2
                            and n.SpPeriod_ID = v_period and n.God = extract(year from j.Dat)
                            and (not v_bykbk or n.SpKBK_ID is not distinct from t.SpKBK_ID)), 0)
          from t_platdog_c t;
        select sum(p.S) into v_total from t_platdog_p p;
        if v_total = 0 then
          -- nothing accrued: all to the last contract of the tenant's chain, else to its first
          select count(*), min(t.ID) into v_n, v_contract from t_platdog_c t
           where not exists (select 1 from t_platdog_c l where l.Pred = t.ID);
          if v_n = 1 then
            v_note := SetTextStr(v_note, '(Авто) НА ПОСЛЕДНИЙ ДОГОВОР');
          else
            select count(*), min(t.ID) into v_n, v_contract from t_platdog_c t
             where t.Pred is null or not exists (select 1 from t_platdog_c e where e.ID = t.Pred);
            if v_n = 1 then
              v_note := SetTextStr(v_note, '(Авто) НА ПЕРВЫЙ ДОГОВОР');
            end if;
          end if;
          if v_n = 1 then
            select v_note || ' (Кoд ' || t.ID || ', № ' || coalesce(t.DogNum, '') || ' от '
                   || coalesce(to_char(t.DogDat, 'DD.MM.YYYY'), '') || ')' into v_note
              from t_platdog_c t where t.ID = v_contract;
            v_kbk := case when v_bykbk then (select t.SpKBK_ID from t_platdog_c t where t.ID = v_contract)
                          else GetKBKID_ForSpBase_ID(j.KBK, v_dat, nullif(v_base, 0)) end;
            v_row := core.AddContractPlat(j.ID, coalesce((select t.Reestr from t_platdog_c t where t.ID = v_contract), v_reestr),
                                     v_contract, v_subj, core.PayKind(case when v_kind = 21 then 20 else v_kind end, v_reestr),
                                     v_rest, nullif(v_kbk, 0), v_platoperid, v_user_id);
            v_pk := 57;
          else
            v_contract := null;
            v_warn := 'У арендатора найдено более 1 (' || v_cnt || ') договора аренды - начисления за '
                      || coalesce((select x.Name from SpPeriod x where x.ID = v_period), '') || ' '
                      || extract(year from j.Dat) || ' года равны нулю';
          end if;
        else
          v_done := 0; v_i := 0;
          select count(*) into v_n from t_platdog_p p where p.S <> 0;
          for c in select p.* from t_platdog_p p where p.S <> 0 order by p.ID loop
            v_i := v_i + 1;
            if v_i < v_n then
              v_part := round(v_rest * c.S / v_total, 2);
              v_note := SetTextStr(v_note, ' ДОГОВОР (Кoд ' || c.ID || ', № ' || coalesce(c.DogNum, '') || ' от '
                                   || coalesce(to_char(c.DogDat, 'DD.MM.YYYY'), '') || '): (Авто пропорционально) '
                                   || SumToStr(v_part) || '=' || SumToStr(v_rest) || '*'
                                   || SumToStr(c.S) || '/' || SumToStr(v_total));
            else
              v_part := v_rest - v_done;
              v_note := SetTextStr(v_note, ' ДОГОВОР (Кoд ' || c.ID || ', № ' || coalesce(c.DogNum, '') || ' от '
                                   || coalesce(to_char(c.DogDat, 'DD.MM.YYYY'), '') || '): (Авто пропорционально) ОСТАТОК СУММЫ '
                                   || SumToStr(v_part) || '=' || SumToStr(v_rest) || '-'
                                   || SumToStr(v_done));
            end if;
            v_kbk := case when v_bykbk then (select t.SpKBK_ID from t_platdog_c t where t.ID = c.ID limit 1)
                          else GetKBKID_ForSpBase_ID(j.KBK, v_dat, nullif(v_base, 0)) end;
            v_row := core.AddContractPlat(j.ID, coalesce((select t.Reestr from t_platdog_c t where t.ID = c.ID limit 1), v_reestr),
                                     c.ID, v_subj, core.PayKind(case when v_kind = 21 then 20 else v_kind end, v_reestr),
                                     v_part, nullif(v_kbk, 0), v_platoperid, v_user_id);
            v_done := v_done + v_part;
            v_contract := c.ID;
          end loop;
          v_pk := 57;
        end if;
      end if;
    end if;

    if v_contract is not null and v_pk in (55, 56, 58) and v_rest > 0 then
      select a.SpKBK_ID, a.SpUNPReestr_ID, coalesce(v_subj, (select s.Subj_ID from ArSubj s where s.Key_ID = a.ID
                                                              and s.SpSubjType_ID = 1 order by s.BegDat desc nulls last limit 1)) as Subj_ID,
             case when v_byokato then GetOKATOForDog(a.ID) end as OKATO,
             case when v_byokato then GetOKTMOForDog(a.ID) end as OKTMO
        into c from AllArendaTableView a where a.ID = v_contract;
      v_subj := c.Subj_ID;
      if v_byokato and c.OKATO = '' and c.OKTMO = '' then
        v_warn := SetTextStr(v_warn, 'ОКТМО/ОКАТО договора не определен');
      elsif v_byokato and v_okato not in (c.OKATO, c.OKTMO) then
        v_warn := SetTextStr(v_warn, 'ОКТМО/ОКАТО договора (' || c.OKTMO || '/' || c.OKATO
                                     || ') отличен от ОКТМО/ОКАТО платежного документа (' || v_okato || ')');
      end if;
      v_kbk := case when v_bykbk then c.SpKBK_ID else GetKBKID_ForSpBase_ID(j.KBK, v_dat, nullif(v_base, 0)) end;
      v_row := core.AddContractPlat(j.ID, coalesce(c.SpUNPReestr_ID, v_reestr), v_contract, v_subj,
                               core.PayKind(case when v_kind = 21 then 20 else v_kind end, v_reestr), v_rest,
                               nullif(v_kbk, 0), v_platoperid, v_user_id);
    end if;
    if v_pk <> 51 and coalesce(btrim(j.DogNum), '') <> ''
       and btrim(j.DogNum) is distinct from (select btrim(a.DogNum) from AllArendaTableView a where a.ID = v_contract) then
      v_warn := SetTextStr(v_warn, 'Платеж распределен на договор с номером '
                                   || coalesce((select btrim(a.DogNum) from AllArendaTableView a where a.ID = v_contract), '')
                                   || ', отличным от номера, указанного в плат.документе ' || btrim(j.DogNum));
    end if;
    if v_pk <> 51 then
      v_allplat := v_allplat + 1;
      v_allsum := v_allsum + v_rest;
      if v_rest <> j.Summa then
        v_warn := SetTextStr(v_warn, 'Данный платеж частично уже "разнесен". "Разнесен" остаток суммы '
                                     || SumToStr(v_rest) || ' руб. из ' || SumToStr(j.Summa) || ' руб.');
      end if;
    end if;
    if v_err <> '' then
      v_allerr := v_allerr + 1;
      v_note := SetTextStr('ОШИБКИ:' || E'\r\n' || v_err, v_note);
    elsif v_warn <> '' then
      v_allwarn := v_allwarn + 1;
      v_note := SetTextStr(v_note, 'ПРЕДУПРЕЖДЕНИЯ:' || E'\r\n' || v_warn);
    end if;
    perform core.AddArProtocol(v_platoperid, v_contract, v_subj, null, v_row, j.ID,
                               case when v_pk <> 51 then v_rest end, v_pk,
                               case when v_err <> '' then 2 when v_warn <> '' then 1 else 0 end, v_note);
    v_resstr := v_note;
  end loop;
end
$$;

-- Each imported document goes to the tenant of its payer's tax number; a tenant keeping accounts per
-- contract has it distributed onto the contract.
create function public.LAutoPlatSubj(v_reestr integer, v_forppplatoperid integer, v_platoperid integer,
  v_user_id integer, inout v_allwork integer, inout v_allplat integer, inout v_allsum numeric, inout v_allwarn integer,
  inout v_allerr integer, inout v_resstr text)
  language plpgsql
as $$
declare
  v_reg record;
  v_bykbk boolean;
  v_label text;
  j record;
  v_inn text;
  v_rest numeric;
  v_n integer;
  v_subj integer;
  v_err text;
  v_warn text;
  v_note text;
  v_pk integer;
  v_row integer;
  v_dog record;
  v_tenant boolean;
  v_dockbk integer;
  v_same boolean;
  v_other boolean;
  v_anykbk boolean;
begin
  v_allwork := 0; v_allplat := 0; v_allsum := 0; v_allwarn := 0; v_allerr := 0; v_resstr := '';
  select * into v_reg from SpUNPReestr r where r.ID = v_reestr;
  v_bykbk := coalesce(v_reg.WithKBK, 'N') = 'Y';
  v_label := coalesce(nullif(btrim(v_reg.KBKLabel), ''), 'КБК');
  for j in
    select x.* from UppJournal x
     where x.SpUNPReestr_ID = v_reestr and x.SpPlatState_ID = 1
       and (coalesce(v_forppplatoperid, 0) = 0 or x.UPlatOper_ID = v_forppplatoperid)
       and UGetPSum(x.ID) > 0
     order by x.ID
  loop
    v_allwork := v_allwork + 1;
    v_inn := btrim(coalesce(j.INN, ''));
    continue when length(v_inn) < 10;
    v_err := ''; v_warn := ''; v_note := ''; v_pk := 51; v_row := null; v_subj := null;
    v_rest := UGetPSum(j.ID);
    if v_bykbk and GetKBKID_ForSpBase_ID(j.KBK, coalesce(j.DatePost, j.Dat), null) = 0 then
      v_err := v_label || ' ' || coalesce(j.KBK, '') || ' не указан или не найден в классификаторе!';
    end if;
    -- a tenant of the register's kind of contracts is taken before any other subject of the number; a
    -- subject of the number who is no tenant still gets the payment, with the warning that it has no contracts
    select count(distinct u.ID), min(u.ID) into v_n, v_subj
      from UrFiz u
     where btrim(u.INN) = v_inn and coalesce(u.SpState_ID, 0) <> 3 and coalesce(u.SpReestr_ID, 0) not in (11, 12)
       and exists (select 1 from ArSubj s join AllArendaTableView a on a.ID = s.Key_ID
                    where s.Subj_ID = u.ID and s.SpSubjType_ID = 1 and coalesce(a.Parent_ID, 0) in (0, a.ID)
                      and a.IsLand = case when v_reg.ForLand = 'Y' then 'Y' else 'N' end);
    v_tenant := v_n > 0;
    if v_n = 0 then
      select count(distinct u.ID), min(u.ID) into v_n, v_subj
        from UrFiz u
       where btrim(u.INN) = v_inn and coalesce(u.SpState_ID, 0) <> 3 and coalesce(u.SpReestr_ID, 0) not in (11, 12);
    end if;
    if v_n = 0 then
      v_err := SetTextStr(v_err, 'Субъект с ИНН ' || v_inn || ' в базе не найден');
      v_subj := null;
    elsif v_n > 1 then
      v_err := SetTextStr(v_err, 'В базе найдено более одного (' || v_n || ') субъекта с ИНН ' || v_inn);
      v_subj := null;
    end if;
    if v_err = '' and (select u.UNP_Ar from UrFiz u where u.ID = v_subj) = 'Y' then
      -- accounts per contract: onto the tenant's contract, by the distribution's own protocol
      select x.v_allwork, x.v_allplat, x.v_allsum, x.v_allwarn, x.v_allerr, x.v_resstr into v_dog
        from LAutoPlatDog(v_reestr, 0, 0, 0, j.ID, v_subj, v_platoperid, v_user_id, 0, 0, 0, 0, 0, '', 0) x;
      v_allplat := v_allplat + v_dog.v_allplat;
      v_allsum := v_allsum + v_dog.v_allsum;
      v_allwarn := v_allwarn + v_dog.v_allwarn;
      v_allerr := v_allerr + v_dog.v_allerr;
      v_resstr := v_dog.v_resstr;
      continue;
    end if;
    if v_err = '' then
      v_row := core.AddPlatRow(j.ID, v_reestr, null, v_subj, core.PayKind(21, v_reestr), v_rest,
                               nullif(GetKBKID_ForSpBase_ID(j.KBK, coalesce(j.DatePost, j.Dat), null), 0), v_platoperid,
                               v_user_id);
      v_pk := 50;
      v_note := 'Назначен арендатору';
      v_allplat := v_allplat + 1;
      v_allsum := v_allsum + v_rest;
      if not v_tenant then
        v_warn := SetTextStr(v_warn, 'Платеж "разнесен" для субъекта с ИНН ' || v_inn
                  || ', однако у данного субъекта нет договоров аренды' || case when v_reg.ForLand = 'Y' then ' ЗУ' else '' end);
      end if;
      if v_rest <> j.Summa then
        v_warn := SetTextStr(v_warn, 'Данный платеж частично уже "разнесен". "Разнесен" остаток суммы ' || SumToStr(v_rest)
                  || ' руб. из ' || SumToStr(j.Summa) || ' руб.');
      end if;
      -- a land tenant's contracts and the document's budget code
      if v_tenant and v_bykbk and v_reg.ForLand = 'Y' then
        v_dockbk := nullif(GetKBKID_ForSpBase_ID(j.KBK, coalesce(j.DatePost, j.Dat), null), 0);
        select coalesce(bool_or(a.SpKBK_ID = v_dockbk), false), coalesce(bool_or(a.SpKBK_ID <> v_dockbk), false),
               coalesce(bool_or(a.SpKBK_ID is not null), false)
          into v_same, v_other, v_anykbk
          from AllArendaTableView a
         where a.IsLand = 'Y' and coalesce(a.Parent_ID, 0) in (0, a.ID)
           and exists (select 1 from ArSubj s where s.Key_ID = a.ID and s.Subj_ID = v_subj and s.SpSubjType_ID = 1);
        if not v_anykbk then
          v_warn := SetTextStr(v_warn, 'У арендатора нет договоров с кодом ' || v_label);
        elsif not v_same then
          v_warn := SetTextStr(v_warn, 'У арендатора нет договоров с с таким кодом ' || v_label);
        elsif v_other then
          v_warn := SetTextStr(v_warn, 'У арендатора есть договоры с другим кодом ' || v_label);
        end if;
      end if;
    end if;
    if v_err <> '' then
      v_allerr := v_allerr + 1;
      v_note := SetTextStr('ОШИБКИ:' || E'\r\n' || v_err, v_note);
    elsif v_warn <> '' then
      v_allwarn := v_allwarn + 1;
      v_note := SetTextStr(v_note, 'ПРЕДУПРЕЖДЕНИЯ:' || E'\r\n' || v_warn);
    end if;
    perform core.AddArProtocol(v_platoperid, null, v_subj, 150, v_row, j.ID, case when v_pk = 50 then v_rest end, v_pk,
                               case when v_err <> '' then 2 when v_warn <> '' then 1 else 0 end, v_note);
    v_resstr := v_note;
  end loop;
end
$$;
