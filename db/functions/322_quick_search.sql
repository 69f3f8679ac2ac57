-- The quick-search texts of the subjects, premises, land plots, contracts and claims (QFilterMain,
-- QFilterPasp, QFilterAdr), which the filter windows search word by word with Like '%word%'. Each is the
-- record's values joined by commas, lower-cased, with a comma before and after, so that the texts of
-- two columns joined with "+" keep their words apart; the windows lower-case the words typed, so the
-- search does not depend on case. While Triggers.QuickFilter is on, the triggers below keep the texts;
-- QuickFilterEnable (320) recomputes every record with the Update*QFilterFields functions.

-- The pieces below are PL/pgSQL: the texts call them once a record inside the texts' own functions, where an
-- SQL function's body is parsed and planned again at every call (a department's premises took a minute). Those
-- that read keep one plan for any key, made at the first call.
create function core.QFText(v_parts text[]) returns varchar
  language plpgsql immutable parallel safe
  as $$ begin return left(',' || lower(array_to_string(v_parts, ',')) || ',', 8000)::varchar; end $$;

create function core.QFDate(v_dat timestamp) returns text
  language sql immutable parallel safe
  as $$ select to_char(v_dat, 'DD.MM.YYYY') $$;

create function core.QFOn() returns boolean
  language sql stable
  as $$ select coalesce((select s.QuickFilter from Triggers s order by s.ID limit 1), false) $$;

-- The main address of a record: region, town or settlement, settlement of the town, street, house,
-- letter, block and address landmark.
create function core.QFAdr(v_key_id integer) returns varchar
  language plpgsql stable
  set plan_cache_mode = force_generic_plan
as $$
begin
  return coalesce((
    select core.QFText(array[coalesce(ar.Name, a.Region), coalesce(g.Name, a.Gorod), coalesce(np.Name, a.NP),
                             coalesce(s.Name, a.Street), a.Dom, a.Litera, a.Korpus, a.AdrOther])
      from Adr a
      left join SpGorod g on g.ID = a.SpGorod_ID
      left join SpArea ar on ar.ID = coalesce(a.SpArea_ID, g.SpArea_ID)
      left join SpNP np on np.ID = a.SpNP_ID
      left join SpStreet s on s.ID = a.SpStreet_ID
     where a.Key_ID = v_key_id and a.SpAdrType_ID = 0 and coalesce(a.IsDel, 'N') <> 'Y'
     order by a.ID limit 1), ',');
end
$$;

-- The addresses of a contract's objects.
create function core.QFContractAdr(v_main_id integer) returns varchar
  language plpgsql stable
  set plan_cache_mode = force_generic_plan
as $$
begin
  return core.QFText(array(
    select substr(core.QFAdr(o.Obj_ID), 2)
      from ArObj o where o.Key_ID = v_main_id and coalesce(o.IsDel, 'N') <> 'Y' order by o.IsOsn desc, o.ID));
end
$$;

-- A subject as the other records name it: name, full name, INN.
create function core.QFSubj(v_subj_id integer) returns text[]
  language plpgsql stable
  set plan_cache_mode = force_generic_plan
  as $$ begin return coalesce((select array[u.Name, u.FullName, u.INN] from UrFiz u where u.ID = v_subj_id), '{}'); end $$;

-- The balance holders and the tenants of an object (open rows only).
create function core.QFObjHolders(v_obj_id integer) returns text[]
  language plpgsql stable
  set plan_cache_mode = force_generic_plan
as $$
begin
  return array(
    select x from (
      select unnest(core.QFSubj(w.SpOwner_ID)) x, 1 k, w.ID
        from Owners w
       where w.Key_ID = v_obj_id and w.SpOwnerType_ID = 1 and w.EndDat is null and coalesce(w.IsDel, 'N') <> 'Y'
      union all
      select unnest(core.QFSubj(s.Subj_ID)), 2, s.ID
        from ArObj o join ArSubj s on s.Key_ID = o.Key_ID
       where o.Obj_ID = v_obj_id and o.EndDat is null and coalesce(o.IsDel, 'N') <> 'Y'
         and s.SpSubjType_ID = 1 and s.EndDat is null and coalesce(s.IsDel, 'N') <> 'Y') h
    order by k, ID);
end
$$;

create function core.QFRegNumbers(v_key_id integer) returns text[]
  language plpgsql stable
  set plan_cache_mode = force_generic_plan
  as $$ begin return array(select n.NReestr from NReestr n where n.Key_ID = v_key_id order by n.ID); end $$;

create function core.QFUrFizMain(v_u UrFiz) returns varchar
  language sql stable
as $$
  select core.QFText(array[(v_u).ID::text, (v_u).INN, f.Litera, f.Name, (v_u).Name, (v_u).FullName, (v_u).Hist_Name,
                           (v_u).SurName, (v_u).FirstName, (v_u).Patronymic, core.QFDate((v_u).DatR)]
    || array(select c.Val::text from Code c join SpCode k on k.ID = c.SpCode_ID
              where c.Key_ID = (v_u).ID and upper(k.WorkName) = 'OGRN' and coalesce(c.IsDel, 'N') <> 'Y')
    || array(select concat_ws(',', h.Name, h.FullName, h.SurName, h.FirstName, h.Patronymic)
               from UrFizNameHist h where h.UrFiz_ID = (v_u).ID order by h.ID))
    from (select 1) one left join SpOrgF f on f.ID = (v_u).SpOrgF_ID
$$;

create function core.QFUrFizPasp(v_u UrFiz) returns varchar
  language sql stable
as $$
  select core.QFText(array[(v_u).PaspSer, (v_u).PaspNum, (v_u).PaspOrg]
    || array(select concat_ws(',', p.PaspSer, p.PaspNum, p.PaspOrg) from Pasp p where p.Key_ID = (v_u).ID order by p.ID))
$$;

create function core.QFAppartMain(v_a Appart) returns varchar
  language sql stable
as $$
  select core.QFText(array[(v_a).ID::text, (v_a).NKar, (v_a).Name, (v_a).FullName, (v_a).Kadastr, (v_a).NormalKNum,
                           n.Name]
    || core.QFRegNumbers((v_a).ID) || core.QFObjHolders((v_a).ID))
    from (select 1) one left join SpNazn n on n.ID = (v_a).SpNazn_ID
$$;

create function core.QFLandMain(v_l Land) returns varchar
  language sql stable
as $$
  select core.QFText(array[(v_l).ID::text, (v_l).NKar, (v_l).Kadastr, (v_l).NormalKNum, (v_l).Descript]
    || array(select n.Name from LNazn x join SpLNazn n on n.ID = x.SpLNazn_ID where x.Key_ID = (v_l).ID order by x.ID)
    || core.QFRegNumbers((v_l).ID) || core.QFObjHolders((v_l).ID))
$$;

-- A contract: code, numbers, date, its objects (name, full name, cadastral number) and its tenants.
create function core.QFContractMain(v_id integer, v_main_id integer, v_dognum text, v_dogregnum text,
                                    v_dogdat timestamp, v_nazn text) returns varchar
  language sql stable
as $$
  select core.QFText(array[v_id::text, v_dognum, v_dogregnum, core.QFDate(v_dogdat), v_nazn]
    || array(select concat_ws(',', p.Name, p.FullName, coalesce(p.Kadastr, l.Kadastr))
               from ArObj o left join Appart p on p.ID = o.Obj_ID left join Land l on l.ID = o.Obj_ID
              where o.Key_ID = v_main_id and coalesce(o.IsDel, 'N') <> 'Y' order by o.IsOsn desc, o.ID)
    || array(select x from (select unnest(core.QFSubj(s.Subj_ID)) x, s.ID from ArSubj s
                             where s.Key_ID = v_main_id and s.SpSubjType_ID = 1 and coalesce(s.IsDel, 'N') <> 'Y') t
              order by t.ID))
$$;

create function core.QFArendaMain(v_a Arenda) returns varchar
  language sql stable
as $$
  select core.QFContractMain((v_a).ID, coalesce((v_a).Main_ID, (v_a).ID), (v_a).DogNum, (v_a).DogRegNum, (v_a).DogDat,
                             (select n.Name from SpNazn n where n.ID = (v_a).SpNazn_ID))
$$;

create function core.QFLArendaMain(v_a LArenda) returns varchar
  language sql stable
  as $$ select core.QFContractMain((v_a).ID, coalesce((v_a).Main_ID, (v_a).ID), (v_a).DogNum, (v_a).DogRegNum, (v_a).DogDat, null) $$;

-- A claim: code, case number, name, the contract's number and its plaintiffs, respondents and third parties.
create function core.QFIskMain(v_i Isk) returns varchar
  language sql stable
as $$
  select core.QFText(array[(v_i).ID::text, (v_i).DeloNum, (v_i).Name,
                           coalesce((select a.DogNum from Arenda a where a.ID = (v_i).Arenda_ID),
                                    (select a.DogNum from LArenda a where a.ID = (v_i).Arenda_ID))]
    || array(select x from (
               select unnest(core.QFSubj(p.Subj_ID)) x, 1 k, p.ID from IskPlaintiff p where p.Isk_ID = (v_i).ID
               union all
               select unnest(core.QFSubj(p.Subj_ID)), 2, p.ID from IskRespondent p where p.Isk_ID = (v_i).ID
               union all
               select unnest(core.QFSubj(p.Subj_ID)), 3, p.ID from IskThirdSide p where p.Isk_ID = (v_i).ID) t
              order by k, ID))
$$;

-- The recomputation: one record by its ID, or every record for ID 0. v_mode is kept for the callers
-- of the other dialect and changes nothing. Rows whose texts hold already are left as they are.
create function public.UpdateUrFizQFilterFields(v_id integer, v_mode integer) returns void
  language sql
as $$
  update UrFiz t set QFilterMain = x.m, QFilterPasp = x.p, QFilterAdr = x.a
    from (select u.ID, core.QFUrFizMain(u) m, core.QFUrFizPasp(u) p, core.QFAdr(u.ID) a
            from UrFiz u where v_id = 0 or u.ID = v_id) x
   where t.ID = x.ID and (t.QFilterMain, t.QFilterPasp, t.QFilterAdr) is distinct from (x.m, x.p, x.a)
$$;

create function public.UpdateAppartQFilterFields(v_id integer, v_mode integer) returns void
  language sql
as $$
  update Appart t set QFilterMain = x.m, QFilterAdr = x.a
    from (select u.ID, core.QFAppartMain(u) m, core.QFAdr(u.ID) a from Appart u where v_id = 0 or u.ID = v_id) x
   where t.ID = x.ID and (t.QFilterMain, t.QFilterAdr) is distinct from (x.m, x.a)
$$;

create function public.UpdateLandQFilterFields(v_id integer, v_mode integer) returns void
  language sql
as $$
  update Land t set QFilterMain = x.m, QFilterAdr = x.a
    from (select u.ID, core.QFLandMain(u) m, core.QFAdr(u.ID) a from Land u where v_id = 0 or u.ID = v_id) x
   where t.ID = x.ID and (t.QFilterMain, t.QFilterAdr) is distinct from (x.m, x.a)
$$;

-- A contract's ID, or its main contract's ID: the agreements share their main contract's objects.
create function public.UpdateArendaQFilterFields(v_id integer, v_mode integer) returns void
  language sql
as $$
  update Arenda t set QFilterMain = x.m, QFilterAdr = x.a
    from (select u.ID, core.QFArendaMain(u) m, core.QFContractAdr(coalesce(u.Main_ID, u.ID)) a
            from Arenda u where v_id = 0 or u.ID = v_id or u.Main_ID = v_id) x
   where t.ID = x.ID and (t.QFilterMain, t.QFilterAdr) is distinct from (x.m, x.a)
$$;

create function public.UpdateLArendaQFilterFields(v_id integer, v_mode integer) returns void
  language sql
as $$
  update LArenda t set QFilterMain = x.m, QFilterAdr = x.a
    from (select u.ID, core.QFLArendaMain(u) m, core.QFContractAdr(coalesce(u.Main_ID, u.ID)) a
            from LArenda u where v_id = 0 or u.ID = v_id or u.Main_ID = v_id) x
   where t.ID = x.ID and (t.QFilterMain, t.QFilterAdr) is distinct from (x.m, x.a)
$$;

create function public.UpdateIskQFilterFields(v_id integer, v_mode integer) returns void
  language sql
as $$
  update Isk t set QFilterMain = x.m, QFilterAdr = x.a
    from (select u.ID, core.QFIskMain(u) m, core.QFAdr(u.Obj_ID) a from Isk u where v_id = 0 or u.ID = v_id) x
   where t.ID = x.ID and (t.QFilterMain, t.QFilterAdr) is distinct from (x.m, x.a)
$$;

-- Everything whose texts name a subject, an object or a contract, after that record changed.
create function core.QFRefreshDependents(v_key_id integer) returns void
  language plpgsql
as $$
declare
  r record;
begin
  if v_key_id is null then
    return;
  end if;
  -- the objects it holds or leases, the contracts it is a party to or an object of, the claims naming it
  for r in select distinct w.Key_ID id from Owners w where w.SpOwner_ID = v_key_id and w.SpOwnerType_ID = 1
           union select distinct o.Obj_ID from ArSubj s join ArObj o on o.Key_ID = s.Key_ID where s.Subj_ID = v_key_id loop
    perform UpdateAppartQFilterFields(r.id, 0);
    perform UpdateLandQFilterFields(r.id, 0);
  end loop;
  for r in select distinct s.Key_ID id from ArSubj s where s.Subj_ID = v_key_id
           union select distinct o.Key_ID from ArObj o where o.Obj_ID = v_key_id loop
    perform UpdateArendaQFilterFields(r.id, 0);
    perform UpdateLArendaQFilterFields(r.id, 0);
  end loop;
  for r in select i.ID id from Isk i where i.Obj_ID = v_key_id or i.Arenda_ID = v_key_id
           union select p.Isk_ID from IskPlaintiff p where p.Subj_ID = v_key_id
           union select p.Isk_ID from IskRespondent p where p.Subj_ID = v_key_id
           union select p.Isk_ID from IskThirdSide p where p.Subj_ID = v_key_id loop
    perform UpdateIskQFilterFields(r.id, 0);
  end loop;
end
$$;

-- The card itself: its texts are computed from the row being written. The recomputation sets them
-- itself; a write that changes them is taken as it is.
create function core.QF_Card() returns trigger
  language plpgsql
as $$
begin
  if not core.QFOn() then
    return new;
  end if;
  if tg_op = 'UPDATE' and (new.QFilterMain is distinct from old.QFilterMain or new.QFilterAdr is distinct from old.QFilterAdr) then
    return new;
  end if;
  case tg_table_name
    when 'urfiz' then
      new.QFilterMain := core.QFUrFizMain(new::UrFiz);
      new.QFilterPasp := core.QFUrFizPasp(new::UrFiz);
      new.QFilterAdr := core.QFAdr(new.ID);
    when 'appart' then
      new.QFilterMain := core.QFAppartMain(new::Appart);
      new.QFilterAdr := core.QFAdr(new.ID);
    when 'land' then
      new.QFilterMain := core.QFLandMain(new::Land);
      new.QFilterAdr := core.QFAdr(new.ID);
    when 'arenda' then
      new.QFilterMain := core.QFArendaMain(new::Arenda);
      new.QFilterAdr := core.QFContractAdr(coalesce(new.Main_ID, new.ID));
    when 'larenda' then
      new.QFilterMain := core.QFLArendaMain(new::LArenda);
      new.QFilterAdr := core.QFContractAdr(coalesce(new.Main_ID, new.ID));
    when 'isk' then
      new.QFilterMain := core.QFIskMain(new::Isk);
      new.QFilterAdr := core.QFAdr(new.Obj_ID);
  end case;
  return new;
end
$$;

-- After a card's own values changed, the records that name it.
create function core.QF_CardNamed() returns trigger
  language plpgsql
as $$
begin
  if core.QFOn() then
    perform core.QFRefreshDependents(new.ID);
  end if;
  return null;
end
$$;

create trigger UrFiz_QFilter before insert or update on UrFiz for each row execute function core.QF_Card();
create trigger Appart_QFilter before insert or update on Appart for each row execute function core.QF_Card();
create trigger Land_QFilter before insert or update on Land for each row execute function core.QF_Card();
create trigger Arenda_QFilter before insert or update on Arenda for each row execute function core.QF_Card();
create trigger LArenda_QFilter before insert or update on LArenda for each row execute function core.QF_Card();
create trigger Isk_QFilter before insert or update on Isk for each row execute function core.QF_Card();

create trigger UrFiz_QFilterNamed after update on UrFiz for each row
  when ((old.Name, old.FullName, old.INN) is distinct from (new.Name, new.FullName, new.INN))
  execute function core.QF_CardNamed();
create trigger Appart_QFilterNamed after update on Appart for each row
  when ((old.Name, old.FullName, old.Kadastr) is distinct from (new.Name, new.FullName, new.Kadastr))
  execute function core.QF_CardNamed();
create trigger Land_QFilterNamed after update on Land for each row
  when (old.Kadastr is distinct from new.Kadastr)
  execute function core.QF_CardNamed();
create trigger Arenda_QFilterNamed after update on Arenda for each row
  when (old.DogNum is distinct from new.DogNum) execute function core.QF_CardNamed();
create trigger LArenda_QFilterNamed after update on LArenda for each row
  when (old.DogNum is distinct from new.DogNum) execute function core.QF_CardNamed();

-- The detail rows of a card (Key_ID) that its texts hold: addresses, register numbers, codes,
-- documents, names' history, balance holders, land uses.
create function core.QF_Detail() returns trigger
  language plpgsql
as $$
declare
  v_keys integer[];
  v_key integer;
begin
  if not core.QFOn() then
    return null;
  end if;
  if tg_table_name = 'urfiznamehist' then
    v_keys := array[case when tg_op <> 'DELETE' then new.UrFiz_ID end, case when tg_op <> 'INSERT' then old.UrFiz_ID end];
  else
    v_keys := array[case when tg_op <> 'DELETE' then new.Key_ID end, case when tg_op <> 'INSERT' then old.Key_ID end];
  end if;
  foreach v_key in array array(select distinct k from unnest(v_keys) k where k is not null) loop
    perform UpdateUrFizQFilterFields(v_key, 0);
    perform UpdateAppartQFilterFields(v_key, 0);
    perform UpdateLandQFilterFields(v_key, 0);
    if tg_table_name = 'adr' then
      perform core.QFRefreshDependents(v_key);
    end if;
  end loop;
  return null;
end
$$;

-- A contract's parties and objects (Key_ID: the main contract): the contract, and the objects whose
-- tenants they are.
create function core.QF_ContractDetail() returns trigger
  language plpgsql
as $$
declare
  v_keys integer[];
  v_objs integer[];
  v_key integer;
begin
  if not core.QFOn() then
    return null;
  end if;
  v_keys := array[case when tg_op <> 'DELETE' then new.Key_ID end, case when tg_op <> 'INSERT' then old.Key_ID end];
  foreach v_key in array array(select distinct k from unnest(v_keys) k where k is not null) loop
    perform UpdateArendaQFilterFields(v_key, 0);
    perform UpdateLArendaQFilterFields(v_key, 0);
    v_objs := v_objs || array(select o.Obj_ID from ArObj o where o.Key_ID = v_key);
  end loop;
  if tg_table_name = 'arobj' then
    v_objs := v_objs || array[case when tg_op <> 'DELETE' then new.Obj_ID end, case when tg_op <> 'INSERT' then old.Obj_ID end];
  end if;
  foreach v_key in array array(select distinct k from unnest(v_objs) k where k is not null) loop
    perform UpdateAppartQFilterFields(v_key, 0);
    perform UpdateLandQFilterFields(v_key, 0);
  end loop;
  return null;
end
$$;

create function core.QF_ClaimParty() returns trigger
  language plpgsql
as $$
begin
  if core.QFOn() then
    if tg_op <> 'DELETE' then
      perform UpdateIskQFilterFields(new.Isk_ID, 0);
    end if;
    if tg_op <> 'INSERT' and (tg_op = 'DELETE' or old.Isk_ID is distinct from new.Isk_ID) then
      perform UpdateIskQFilterFields(old.Isk_ID, 0);
    end if;
  end if;
  return null;
end
$$;

create trigger Adr_QFilter after insert or update or delete on Adr for each row execute function core.QF_Detail();
create trigger NReestr_QFilter after insert or update or delete on NReestr for each row execute function core.QF_Detail();
create trigger Code_QFilter after insert or update or delete on Code for each row execute function core.QF_Detail();
create trigger Pasp_QFilter after insert or update or delete on Pasp for each row execute function core.QF_Detail();
create trigger Owners_QFilter after insert or update or delete on Owners for each row execute function core.QF_Detail();
create trigger LNazn_QFilter after insert or update or delete on LNazn for each row execute function core.QF_Detail();
create trigger UrFizNameHist_QFilter after insert or update or delete on UrFizNameHist for each row
  execute function core.QF_Detail();
create trigger ArObj_QFilter after insert or update or delete on ArObj for each row execute function core.QF_ContractDetail();
create trigger ArSubj_QFilter after insert or update or delete on ArSubj for each row execute function core.QF_ContractDetail();
create trigger IskPlaintiff_QFilter after insert or update or delete on IskPlaintiff for each row
  execute function core.QF_ClaimParty();
create trigger IskRespondent_QFilter after insert or update or delete on IskRespondent for each row
  execute function core.QF_ClaimParty();
create trigger IskThirdSide_QFilter after insert or update or delete on IskThirdSide for each row
  execute function core.QF_ClaimParty();

-- Trigram indexes over the texts as the windows search them (each column, and main data with the
-- address, the windows' default), so that a word found anywhere in a large list is not a full scan.
-- Without the trigram extension the search still works, by scanning.
do $$
declare
  t text;
  e text;
begin
  begin
    create extension if not exists pg_trgm with schema public;
  exception when others then
    raise notice 'quick search without trigram indexes: %', sqlerrm;
    return;
  end;
  foreach t in array array['UrFiz', 'Appart', 'Land', 'Arenda', 'LArenda', 'Isk'] loop
    foreach e in array array['QFilterMain', 'QFilterAdr', 'QFilterMain + QFilterAdr'] loop
      execute format('create index %I on %I using gin ((%s) public.gin_trgm_ops)',
                     lower(t) || '_qf_' || lower(replace(replace(e, 'QFilter', ''), ' + ', '')), lower(t), e);
    end loop;
  end loop;
  create index urfiz_qf_pasp on UrFiz using gin (QFilterPasp public.gin_trgm_ops);
  create index urfiz_qf_mainpaspadr on UrFiz using gin ((QFilterMain + QFilterPasp + QFilterAdr) public.gin_trgm_ops);
end
$$;
