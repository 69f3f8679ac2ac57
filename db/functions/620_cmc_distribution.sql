-- The land plots of a period offered to the families waiting in the large-family queue: the list of
-- proposed pairs, and the step that records the offers as consideration stages, one plot to one
-- family (constant CMCOneMany "Y") or all plots to a group of families at once (a session).

-- The composed text of a card's main address.
create function core.MainAdrText(v_key_id integer) returns varchar
  language sql stable
as $$
  select a.FullAdrStr from Adr a where a.Key_ID = v_key_id and coalesce(a.SpAdrType_ID, 0) = 0
     and coalesce(a.IsDel, 'N') <> 'Y'
   order by a.ID limit 1
$$;

create function public.DistributionObjCMC(v_spcmckindid integer, v_spclassificationid integer, v_dat timestamp)
  returns table (Obj_ID integer, FullKNum varchar, ObjAdr varchar, CMC_ID integer, CMCNumber integer,
                 ApplicantName varchar, ApplicantAdr varchar)
  language plpgsql stable
as $$
declare
  v_way varchar := GetConst('CMCOneMany', '');
  v_stage integer := (select s.ID from SpCMCStage s where s.WorkName = 'OptionConsideration' order by s.ID limit 1);
  v_agreed integer := (select s.ID from SpCMCStageResult s where s.WorkName = 'Agreed' order by s.ID limit 1);
  v_refused integer := (select s.ID from SpCMCStageResult s where s.WorkName = 'Refused' order by s.ID limit 1);
  v_session integer;
  v_extra integer := coalesce(nullif(trim(GetConst('CMCCountSubj', '')), '')::integer, 0);
begin
  if v_way = 'Y' then
    return query
    with plots as (
      select l.ID, LGetFullKNum(l.ID) as KNum
        from Land l
       where exists (select 1 from Classification c join SpClassificationCategory k on k.ID = c.SpClassificationCategory_ID
                      where c.Key_ID = l.ID and k.WorkName = 'GiveObjectToMemberQueue'
                        and c.SpClassification_ID = v_spclassificationid)
         and not exists (select 1 from CMCStage s
                          where s.Obj_ID = l.ID and s.SpCMCStage_ID = v_stage
                            and (s.SpCMCStageResult_ID = v_agreed
                                 or (s.SpCMCStageResult_ID is null and coalesce(s.EndDat, timestamp '2079-01-01') >= v_dat)))
         and not exists (select 1 from CitizensManyChildren m
                          where m.Obj_ID = l.ID and m.SpCMCKind_ID = v_spcmckindid and m.SpState_ID = 2)
    ),
    np as (select p.*, row_number() over (order by p.KNum nulls first, p.ID) as N from plots p),
    members as (
      select m.ID, m.Number, m.UrFiz_ID,
             row_number() over (order by m.Number nulls first, m.ID) as N
        from CitizensManyChildren m
       where m.SpCMCKind_ID = v_spcmckindid and m.SpState_ID = 2 and coalesce(m.Obj_ID, 0) = 0
         and not exists (select 1 from CMCStage s
                           join Classification c on c.Key_ID = s.Obj_ID and c.SpClassification_ID = v_spclassificationid
                           join SpClassificationCategory k on k.ID = c.SpClassificationCategory_ID
                                                           and k.WorkName = 'GiveObjectToMemberQueue'
                          where s.Key_ID = m.ID and s.SpCMCStage_ID = v_stage)
    )
    select p.ID, p.KNum, core.MainAdrText(p.ID), m.ID, m.Number, u.Name::varchar, core.MainAdrText(m.UrFiz_ID)
      from members m join np p on p.N = m.N left join UrFiz u on u.ID = m.UrFiz_ID
     order by m.N;
    return;
  end if;
  if v_way <> 'N' then
    return;
  end if;

  select s.ID into v_session from CMCSession s
   where s.SpClassification_ID = v_spclassificationid and s.SpCMCKind_ID = v_spcmckindid
   order by s.ID desc limit 1;
  if v_session is not null then
    return query
    with np as (
      select o.Obj_ID as ID, LGetFullKNum(o.Obj_ID) as KNum,
             row_number() over (order by LGetFullKNum(o.Obj_ID) nulls first, o.Obj_ID) as N
        from CMCObj o where o.CMCSession_ID = v_session
    ),
    members as (
      select m.ID, m.Number, m.UrFiz_ID, row_number() over (order by m.Number nulls first, m.ID) as N
        from CitizensManyChildren m
       where exists (select 1 from CMCStage s where s.Key_ID = m.ID and s.CMCSession_ID = v_session)
    )
    select p.ID, p.KNum, core.MainAdrText(p.ID), m.ID, m.Number, u.Name::varchar, core.MainAdrText(m.UrFiz_ID)
      from members m left join np p on p.N = m.N left join UrFiz u on u.ID = m.UrFiz_ID
     order by m.N;
    return;
  end if;

  return query
  with plots as (
    select l.ID, LGetFullKNum(l.ID) as KNum
      from Land l
     where exists (select 1 from Classification c join SpClassificationCategory k on k.ID = c.SpClassificationCategory_ID
                    where c.Key_ID = l.ID and k.WorkName = 'GiveObjectToMemberQueue'
                      and c.SpClassification_ID = v_spclassificationid)
       and not exists (select 1 from CMCStage s
                        where s.SpCMCStage_ID = v_stage
                          and (s.Obj_ID = l.ID
                               or (s.Obj_ID is null
                                   and s.CMCSession_ID in (select o.CMCSession_ID from CMCObj o where o.Obj_ID = l.ID)))
                          and (s.SpCMCStageResult_ID = v_agreed
                               or (s.SpCMCStageResult_ID is null and coalesce(s.EndDat, timestamp '2079-01-01') >= v_dat)))
       and not exists (select 1 from CitizensManyChildren m
                        where m.Obj_ID = l.ID and m.SpCMCKind_ID = v_spcmckindid and m.SpState_ID = 2)
  ),
  np as (select p.*, row_number() over (order by p.KNum nulls first, p.ID) as N from plots p),
  members as (
    select m.ID, m.Number, m.UrFiz_ID, row_number() over (order by m.Number nulls first, m.ID) as N
      from CitizensManyChildren m
      left join lateral (
        select s.ID, s.BegDat, s.SpCMCStageResult_ID from CMCStage s
         where s.Key_ID = m.ID and s.SpCMCStage_ID = v_stage
           and v_dat between coalesce(s.BegDat, timestamp '1900-01-01') and coalesce(s.EndDat, timestamp '2079-01-01')
         order by s.BegDat desc nulls last, s.ID desc limit 1) cur on true
     where m.SpCMCKind_ID = v_spcmckindid and m.SpState_ID = 2 and coalesce(m.Obj_ID, 0) = 0
       and not exists (select 1 from CMCStage s join SpCMCStage k on k.ID = s.SpCMCStage_ID
                        where s.Key_ID = m.ID and k.WorkName in ('Oformlenie', 'Registration')
                          and v_dat between coalesce(s.BegDat, timestamp '1900-01-01')
                                        and coalesce(s.EndDat, timestamp '2079-01-01'))
       and (cur.ID is null
            or cur.SpCMCStageResult_ID = v_refused
            or (cur.SpCMCStageResult_ID = v_agreed
                and exists (select 1 from CMCStage s join SpCMCStage k on k.ID = s.SpCMCStage_ID
                             where s.Key_ID = m.ID and k.WorkName = 'Vozvrat'
                               and s.BegDat > coalesce(cur.BegDat, timestamp '1900-01-01') and s.BegDat < v_dat)))
  )
  select p.ID, p.KNum, core.MainAdrText(p.ID), m.ID, m.Number, u.Name::varchar, core.MainAdrText(m.UrFiz_ID)
    from members m left join np p on p.N = m.N left join UrFiz u on u.ID = m.UrFiz_ID
   where m.N <= (select count(*) from np) + v_extra and exists (select 1 from np)
   order by m.N;
end
$$;

-- Ends a member's consideration stage the day before a new one begins; adds the step's document
-- for the member; gives back the document's id.
create function core.CMCStageBefore(v_cmc_id integer, v_stage integer, v_begdat timestamp, v_userid integer,
                                    v_doc core.MassOperDoc) returns integer
  language plpgsql
as $$
declare
  s record;
  v_docs_id integer;
begin
  for s in select c.ID, c.EndDat from CMCStage c
            where c.Key_ID = v_cmc_id and c.SpCMCStage_ID = v_stage and c.BegDat < v_begdat
              and coalesce(c.EndDat, timestamp '2079-01-01') >= v_begdat
  loop
    update CMCStage set EndDat = v_begdat - interval '1 day', LastAccess = now() where ID = s.ID;
    perform spAUDIT('EndDat', 'CMCStage', 2, s.ID, v_cmc_id, v_userid, s.EndDat::varchar,
                    (v_begdat - interval '1 day')::varchar);
  end loop;
  if core.MassOperDocGiven(v_doc) then
    v_docs_id := gen.GetGenValue('Docs');
    perform core.MassOperInsertDoc(v_docs_id, v_cmc_id, v_userid, v_doc);
  end if;
  return v_docs_id;
end
$$;

create function public.massoperdistributionobjcmc(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_spcmckind_id integer,
    v_kvartal_id integer, v_begdat timestamp,
    v_ndoc varchar, v_ddoc timestamp, v_docenddat timestamp, v_outndoc varchar, v_docname varchar,
    v_spdocnapr_id integer, v_spdoctype_id integer, v_spdocist_id integer, v_spdocstate_id integer,
    v_docprim varchar, v_edoint_id integer, v_edoguid_id uuid, v_edostr_id varchar, v_spdocstemplate_id integer,
    inout v_spoperstatus_id integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  v_doc core.MassOperDoc := row(v_ndoc, v_ddoc, v_docenddat, v_outndoc, v_docname, v_spdocnapr_id, v_spdoctype_id,
                                v_spdocist_id, v_spdocstate_id, v_docprim, v_edoint_id, v_edoguid_id, v_edostr_id,
                                v_spdocstemplate_id);
  v_way varchar := GetConst('CMCOneMany', '');
  v_stageend timestamp := v_begdat + make_interval(days => coalesce(nullif(trim(GetConst('CMCStageDays', '')), '')::integer, 0));
  v_opername varchar := (select m.Name from SpMassOper m where m.ID = v_spmassoper_id);
  v_stage integer := (select s.ID from SpCMCStage s where s.WorkName = 'OptionConsideration' order by s.ID limit 1);
  v_later constant varchar := 'Имеется этап "Рассмотрение варианта" дата начала которого позже либо равна указанной!';
  r record;
  v_remarks boolean := false;
  v_docs_id integer;
  v_id integer;
  v_session integer;
  v_plots integer := 0;
  v_members integer := 0;
  v_err varchar;
  v_objs integer[];
  v_cmcs integer[];
begin
  v_err := case
    when v_spcmckind_id is null then 'Вид очереди не указан!'
    when v_kvartal_id is null then 'Квартал не указан!'
    when v_stage is null then 'Не определен этап "Рассмотрение варианта" (рабочее наименование "OptionConsideration")!'
    -- the rights on every queue card the step would change, in its own register (the queue kind) and state
    when exists (select 1 from DistributionObjCMC(v_spcmckind_id, v_kvartal_id, v_begdat) d
                   join CitizensManyChildren m on m.ID = d.CMC_ID
                  where not core.MassOperMayEdit(v_userid, null, m.SpCMCKind_ID, m.SpState_ID, ''))
      then 'Отсутствует право на редактирование карточки заявителя, участника очереди!'
    when core.MassOperDocGiven(v_doc)
         and exists (select 1 from DistributionObjCMC(v_spcmckind_id, v_kvartal_id, v_begdat) d
                       join CitizensManyChildren m on m.ID = d.CMC_ID
                      where not core.MassOperMayEdit(v_userid, null, m.SpCMCKind_ID, m.SpState_ID, 'Docs'))
      then 'Отсутствует право на добавление документов!'
  end;
  if v_err is not null then
    v_spoperstatus_id := 2;
    v_resstr := v_err;
    return;
  end if;

  if v_way = 'Y' then
    for r in select * from DistributionObjCMC(v_spcmckind_id, v_kvartal_id, v_begdat) loop
      if exists (select 1 from CMCStage s where s.Key_ID = r.CMC_ID and s.SpCMCStage_ID = v_stage and s.BegDat >= v_begdat) then
        perform SetMassOperProtocol(r.Obj_ID, 1, 2, v_massoper_id, v_later, null);
        v_remarks := true;
        continue;
      end if;
      v_docs_id := core.CMCStageBefore(r.CMC_ID, v_stage, v_begdat, v_userid, v_doc);
      v_id := gen.GetGenValue('CMCStage');
      insert into CMCStage (ID, Key_ID, SpCMCStage_ID, BegDat, Obj_ID, DocsOut_ID, LastAccess)
      values (v_id, r.CMC_ID, v_stage, v_begdat, r.Obj_ID, v_docs_id, now());
      perform core.AuditInsert('CMCStage', v_id, r.CMC_ID, v_userid,
        array['Key_ID', 'SpCMCStage_ID', 'BegDat', 'Obj_ID', 'DocsOut_ID'],
        array[r.CMC_ID::varchar, v_stage::varchar, v_begdat::varchar, r.Obj_ID::varchar, v_docs_id::varchar]);
      perform spUserOper(r.Obj_ID, v_userid, 400, GetTekDate(), v_opername, null,
                         (select l.SpState_ID from Land l where l.ID = r.Obj_ID), null, null);
      perform SetMassOperProtocol(r.Obj_ID, 2, 0, v_massoper_id, 'Операция выполнена!', null);
    end loop;
  elsif v_way = 'N' then
    -- the list is taken before the session exists, which would list it instead
    select array_agg(d.Obj_ID order by d.N), array_agg(d.CMC_ID order by d.N) into v_objs, v_cmcs
      from (select x.*, row_number() over () as N from DistributionObjCMC(v_spcmckind_id, v_kvartal_id, v_begdat) x) d;
    v_session := gen.GetGenValue('CMCSession');
    insert into CMCSession (ID, Name, SpClassification_ID, SpCMCKind_ID, BegDate, EndDate, LastAccess)
    values (v_session,
            left('Распределение ЗУ за ' || coalesce((select c.Name from SpClassification c where c.ID = v_kvartal_id), ''), 256),
            v_kvartal_id, v_spcmckind_id, v_begdat, v_stageend, now());
    for r in select u.Obj_ID, u.CMC_ID from unnest(v_objs, v_cmcs) u(Obj_ID, CMC_ID) loop
      if exists (select 1 from CMCStage s where s.Key_ID = r.CMC_ID and s.SpCMCStage_ID = v_stage and s.BegDat >= v_begdat) then
        perform SetMassOperProtocol(r.CMC_ID, 1, 2, v_massoper_id, v_later, null);
        v_remarks := true;
        continue;
      end if;
      v_docs_id := core.CMCStageBefore(r.CMC_ID, v_stage, v_begdat, v_userid, v_doc);
      if r.Obj_ID is not null then
        insert into CMCObj (ID, Obj_ID, CMCSession_ID, LastAccess) values (gen.GetGenValue('CMCObj'), r.Obj_ID, v_session, now());
        v_plots := v_plots + 1;
      end if;
      insert into CMCSubj (ID, CMC_ID, CMCSession_ID, LastAccess) values (gen.GetGenValue('CMCSubj'), r.CMC_ID, v_session, now());
      v_members := v_members + 1;
      v_id := gen.GetGenValue('CMCStage');
      insert into CMCStage (ID, Key_ID, SpCMCStage_ID, BegDat, EndDat, DocsOut_ID, CMCSession_ID, LastAccess)
      values (v_id, r.CMC_ID, v_stage, v_begdat, v_stageend, v_docs_id, v_session, now());
      perform core.AuditInsert('CMCStage', v_id, r.CMC_ID, v_userid,
        array['Key_ID', 'SpCMCStage_ID', 'BegDat', 'EndDat', 'DocsOut_ID', 'CMCSession_ID'],
        array[r.CMC_ID::varchar, v_stage::varchar, v_begdat::varchar, v_stageend::varchar, v_docs_id::varchar,
              v_session::varchar]);
      if r.Obj_ID is not null then
        perform spUserOper(r.Obj_ID, v_userid, 400, GetTekDate(), v_opername, null,
                           (select l.SpState_ID from Land l where l.ID = r.Obj_ID), null, null);
      end if;
      perform SetMassOperProtocol(r.CMC_ID, 2, 0, v_massoper_id, 'Операция выполнена!', null);
    end loop;
    -- a session without plots or without members is not kept
    if v_plots = 0 or v_members = 0 then
      update CMCStage set CMCSession_ID = null where CMCSession_ID = v_session;
      delete from CMCObj where CMCSession_ID = v_session;
      delete from CMCSubj where CMCSession_ID = v_session;
      delete from CMCSession where ID = v_session;
    end if;
  else
    return;
  end if;
  if v_remarks then
    v_spoperstatus_id := 1;
    v_resstr := 'Операция выполнена! Имеются замечания';
  else
    v_spoperstatus_id := 0;
    v_resstr := 'Операция выполнена!';
  end if;
end
$$;
