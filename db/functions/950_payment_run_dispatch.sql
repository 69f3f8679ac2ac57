-- The automatic runs of accruals and payments: each dispatcher finds the algorithm its register (or the
-- accrual scheme) names, runs it with the run's values and hands back its counters. A check code of 1
-- tells the server the dispatch ran to its end.

-- The algorithm a register names for a run (AKind a column of SpUNPReestr; 'AutoNachAP' the column of
-- the scheme); '' when none.
create function public.UGetAutoProcName(v_reestr integer, v_kind varchar, v_spunpthreme_id integer) returns varchar
  language plpgsql stable
as $$
declare
  v_name varchar;
begin
  if lower(v_kind) = 'autonachap' then
    select t.AutoNachAP into v_name from SpUNPThreme t where t.ID = v_spunpthreme_id;
  elsif lower(v_kind) in ('autocalcap', 'autonachpenja', 'autonachsaldo', 'autoimportplat', 'autoreturnplat',
                          'autoplatdog', 'autoplatsubj', 'arcalcsum') then
    execute format('select r.%I from SpUNPReestr r where r.ID = $1', lower(v_kind)) into v_name using v_reestr;
  end if;
  return coalesce(btrim(v_name), '');
end
$$;

-- Whether the name is a plain function of public (only such names are run).
create function core.RunAlgorithmExists(v_name varchar) returns boolean
  language sql stable
as $$
  select coalesce(v_name, '') ~ '^[A-Za-z_][A-Za-z0-9_]*$'
         and exists (select 1 from pg_proc p join pg_namespace n on n.oid = p.pronamespace
                      where n.nspname = 'public' and p.proname = lower(v_name))
$$;

-- Runs the algorithm with those of the values (by parameter name) that it declares, and gives its
-- results as one object. An algorithm may take fewer values than its dispatcher holds.
create function core.CallRunAlgorithm(v_name varchar, v_args jsonb) returns jsonb
  language plpgsql
as $$
declare
  v_oid oid;
  v_call text := '';
  v_res jsonb;
  r record;
begin
  select p.oid into v_oid
    from pg_proc p join pg_namespace n on n.oid = p.pronamespace
   where n.nspname = 'public' and p.proname = lower(v_name)
   order by p.pronargs desc
   limit 1;
  if v_oid is null then
    raise exception 'function %() does not exist', lower(v_name) using errcode = '42883';
  end if;
  for r in
    select a.name, format_type(a.typ, null) as typ
      from pg_proc p,
           unnest(p.proargnames,
                  coalesce(p.proargmodes, array_fill('i'::"char", array[cardinality(p.proargnames)])),
                  coalesce(p.proallargtypes, p.proargtypes::oid[])) with ordinality as a(name, mode, typ, n)
     where p.oid = v_oid and a.mode in ('i', 'b')
     order by a.n
  loop
    if v_args ? r.name then
      v_call := v_call || case when v_call = '' then '' else ', ' end
                || format('%I => ($1->>%L)::%s', r.name, r.name, r.typ);
    end if;
  end loop;
  execute format('select to_jsonb(r) from public.%I(%s) r', lower(v_name), v_call) into v_res using v_args;
  -- one result comes back bare: under its parameter's name like the others
  if jsonb_typeof(v_res) is distinct from 'object' then
    v_res := jsonb_build_object(coalesce(
      (select a.name
         from pg_proc p, unnest(p.proargnames, p.proargmodes) as a(name, mode)
        where p.oid = v_oid and a.mode in ('o', 'b')
        limit 1), 'result'), v_res);
  end if;
  return v_res;
end
$$;

create function core.RunAlgorithmMissing(v_what text) returns text
  language sql immutable
as $$
  select 'Ошибка! Не найден алгоритм ' || v_what
         || '. Обратитесь к администратору системы для настройки блока платежей\начислений для данного типа объектов'
$$;

-- The frame of every dispatcher: the algorithm named is checked (AMissing when there is no name, or no
-- such function and no ANotFound text), run with the run's values and its results handed back, each
-- result of ADefaults taken from the algorithm when it gives one, else its default. With AFailure a
-- failing algorithm is told by that text ({state} replaced by the error's code), the cause as detail.
create function core.DispatchRun(v_proc varchar, v_args jsonb, v_defaults jsonb, v_missing text,
  v_notfound text default null, v_failure text default null) returns jsonb
  language plpgsql
as $$
declare
  v_res jsonb;
begin
  if coalesce(v_proc, '') = '' then
    raise exception '%', v_missing;
  end if;
  if not core.RunAlgorithmExists(v_proc) then
    raise exception '%', coalesce(v_notfound, v_missing);
  end if;
  if v_failure is null then
    v_res := core.CallRunAlgorithm(v_proc, v_args);
  else
    begin
      v_res := core.CallRunAlgorithm(v_proc, v_args);
    exception when others then
      raise exception '%', replace(v_failure, '{state}', SQLSTATE) using detail = SQLERRM;
    end;
  end if;
  return (select jsonb_object_agg(d.key, case when coalesce(jsonb_typeof(v_res -> d.key), 'null') = 'null' then d.value
                                              else v_res -> d.key end)
            from jsonb_each(v_defaults) d);
end
$$;

-- A mass run keeps no balance windows while it writes (row by row they would be recomputed for every
-- block); the mode is switched on again after it, which fills them all once. True when it was switched off.
create function core.MassRunDolgOff(v_mass boolean) returns boolean
  language plpgsql
as $$
begin
  if v_mass and core.DolgOn() then
    perform UGetDolgOnDatCurrentEnable(false);
    return true;
  end if;
  return false;
end
$$;

-- Rent accrual: the scheme's algorithm, or the default one without a scheme.
create function public.UAutoNachAP(v_reestr integer, v_spunpthreme_id integer, v_regim integer, v_forardogid integer,
  v_forarsubjid integer, v_spperiod_id integer, v_endperiod_id integer, v_god integer, v_dat timestamp,
  v_spunpstate_id integer, v_platoper_id integer, v_user_id integer, v_realnach integer, inout v_alldogovors integer,
  inout v_allok integer, inout v_allwarn integer, inout v_allerr integer, inout v_allsum numeric,
  inout v_alldogovorssum numeric, inout v_resstr text, inout v_unachplat_id integer, inout v_unachplat_poolcount integer,
  inout v_uarprotocol_id integer, inout v_uarprotocol_poolcount integer, v_endgod integer, inout v_checkcode integer,
  v_unachplatlog_session_id integer default null, v_spbase_id integer default null,
  v_forspardogtype_id integer default null)
  language plpgsql
as $$
declare
  v_threme integer := coalesce(v_spunpthreme_id, 0);
  v_proc varchar;
  v_dolg boolean;
begin
  v_checkcode := 0;
  -- a contract of one scheme runs by that scheme whatever was asked
  if coalesce(v_forardogid, 0) <> 0 and (select count(*) from UNPThreme u where u.Key_ID = v_forardogid) = 1 then
    v_threme := coalesce((select a.SpUNPThreme_ID from AllArendaTableView a where a.ID = v_forardogid limit 1), v_threme);
  end if;
  if v_threme = 0 then
    v_proc := case when v_reestr = 202 then 'aAutoNachCP' else 'LAutoNachAP_ThP' end;
  else
    v_proc := UGetAutoProcName(v_reestr, 'AutoNachAP', v_threme);
  end if;
  if v_proc ilike 'aAutoNachCP%' then
    v_proc := 'aAutoNachCP';
  end if;
  v_dolg := core.MassRunDolgOff(coalesce(v_forardogid, 0) = 0 and coalesce(v_forarsubjid, 0) = 0);
  select x.* into v_alldogovors, v_allok, v_allwarn, v_allerr, v_allsum, v_alldogovorssum, v_resstr
    from jsonb_to_record(core.DispatchRun(v_proc, jsonb_build_object(
    'v_reestr', v_reestr, 'v_spunpthreme_id', v_threme, 'v_regim', v_regim, 'v_forardogid', v_forardogid,
    'v_forarsubjid', v_forarsubjid, 'v_spperiod_id', v_spperiod_id, 'v_endperiod_id', v_endperiod_id, 'v_god', v_god,
    'v_dat', v_dat, 'v_spunpstate_id', v_spunpstate_id, 'v_platoper_id', v_platoper_id, 'v_user_id', v_user_id,
    'v_realnach', v_realnach, 'v_alldogovors', coalesce(v_alldogovors, 0), 'v_allok', coalesce(v_allok, 0),
    'v_allwarn', coalesce(v_allwarn, 0), 'v_allerr', coalesce(v_allerr, 0), 'v_allsum', coalesce(v_allsum, 0),
    'v_alldogovorssum', coalesce(v_alldogovorssum, 0), 'v_resstr', coalesce(v_resstr, ''), 'v_instage', false,
    'v_unachplat_id', v_unachplat_id, 'v_unachplat_poolcount', v_unachplat_poolcount,
    'v_uarprotocol_id', v_uarprotocol_id, 'v_uarprotocol_poolcount', v_uarprotocol_poolcount, 'v_endgod', v_endgod,
    'v_unachplatlog_session_id', v_unachplatlog_session_id, 'v_spbase_id', v_spbase_id,
    'v_forspardogtype_id', v_forspardogtype_id),
    '{"v_alldogovors": 0, "v_allok": 0, "v_allwarn": 0, "v_allerr": 0, "v_allsum": 0, "v_alldogovorssum": 0,
      "v_resstr": ""}',
    core.RunAlgorithmMissing('автоматического начисления арендной платы')))
      as x(v_alldogovors integer, v_allok integer, v_allwarn integer, v_allerr integer, v_allsum numeric,
           v_alldogovorssum numeric, v_resstr text);
  if v_dolg then
    perform UGetDolgOnDatCurrentEnable(true);
  end if;
  v_checkcode := 1;
end
$$;

-- Penalty and interest accrual: the register's algorithm.
create function public.UAutoNachPenja(v_reestr integer, v_regim integer, v_forsubjid integer, v_forarendaid integer,
  v_rdat timestamp, v_platoper_id integer, v_user_id integer, v_realnach integer, inout v_allwork integer,
  inout v_allok integer, inout v_allwarn integer, inout v_allerr integer, inout v_allsubjsum integer,
  inout v_allsum numeric, inout v_rdatsum numeric, inout v_resstr text, v_protocolsession_id integer,
  v_withkbkmanual text, v_manualstartdat timestamp, v_spunpstate_id integer, inout v_allsumpenja numeric,
  inout v_allsumuv numeric, inout v_rdatsumpenja numeric, inout v_rdatsumuv numeric, inout v_unachplat_id integer,
  inout v_unachplat_poolcount integer, inout v_uarprotocol_id integer, inout v_uarprotocol_poolcount integer,
  v_unachplatlog_session_id integer, inout v_checkcode integer, v_spbase_id integer, v_forspardogtype_id integer)
  language plpgsql
as $$
declare
  v_dolg boolean := core.MassRunDolgOff(coalesce(v_forsubjid, 0) = 0 and coalesce(v_forarendaid, 0) = 0);
begin
  v_checkcode := 0;
  select x.v_allwork, x.v_allok, x.v_allwarn, x.v_allerr, round(x.v_allsubjsum), x.v_allsum, x.v_rdatsum, x.v_resstr,
         x.v_allsumpenja, x.v_allsumuv, x.v_rdatsumpenja, x.v_rdatsumuv
    into v_allwork, v_allok, v_allwarn, v_allerr, v_allsubjsum, v_allsum, v_rdatsum, v_resstr, v_allsumpenja,
         v_allsumuv, v_rdatsumpenja, v_rdatsumuv
    from jsonb_to_record(core.DispatchRun(UGetAutoProcName(v_reestr, 'AutoNachPenja', 0), jsonb_build_object(
    'v_reestr', v_reestr, 'v_regim', v_regim, 'v_forsubjid', v_forsubjid, 'v_forarendaid', v_forarendaid,
    'v_rdat', v_rdat, 'v_platoper_id', v_platoper_id, 'v_user_id', case when v_user_id = -1 then 0 else v_user_id end,
    'v_realnach', v_realnach, 'v_allwork', coalesce(v_allwork, 0), 'v_allok', coalesce(v_allok, 0),
    'v_allwarn', coalesce(v_allwarn, 0), 'v_allerr', coalesce(v_allerr, 0), 'v_allsubjsum', coalesce(v_allsubjsum, 0),
    'v_allsum', coalesce(v_allsum, 0), 'v_rdatsum', coalesce(v_rdatsum, 0), 'v_resstr', coalesce(v_resstr, ''),
    'v_protocolsession_id', v_protocolsession_id, 'v_withkbkmanual', coalesce(v_withkbkmanual, 'N'),
    'v_manualstartdat', v_manualstartdat, 'v_spunpstate_id', coalesce(v_spunpstate_id, 2),
    'v_allsumpenja', coalesce(v_allsumpenja, 0), 'v_allsumuv', coalesce(v_allsumuv, 0),
    'v_rdatsumpenja', coalesce(v_rdatsumpenja, 0), 'v_rdatsumuv', coalesce(v_rdatsumuv, 0),
    'v_unachplat_id', v_unachplat_id, 'v_unachplat_poolcount', v_unachplat_poolcount,
    'v_uarprotocol_id', v_uarprotocol_id, 'v_uarprotocol_poolcount', v_uarprotocol_poolcount,
    'v_unachplatlog_session_id', v_unachplatlog_session_id, 'v_spbase_id', v_spbase_id,
    'v_forspardogtype_id', v_forspardogtype_id),
    '{"v_allwork": 0, "v_allok": 0, "v_allwarn": 0, "v_allerr": 0, "v_allsubjsum": 0, "v_allsum": 0, "v_rdatsum": 0,
      "v_resstr": "", "v_allsumpenja": 0, "v_allsumuv": 0, "v_rdatsumpenja": 0, "v_rdatsumuv": 0}',
    'Ошибка! Не найдена процедура начисления пени и УВ'))
      as x(v_allwork integer, v_allok integer, v_allwarn integer, v_allerr integer, v_allsubjsum numeric,
           v_allsum numeric, v_rdatsum numeric, v_resstr text, v_allsumpenja numeric, v_allsumuv numeric,
           v_rdatsumpenja numeric, v_rdatsumuv numeric);
  if v_dolg then
    perform UGetDolgOnDatCurrentEnable(true);
  end if;
  v_checkcode := 1;
end
$$;

-- Balance run: the register's algorithm; its failure is told as the run's, with the cause as detail.
create function public.UAutoNachSaldo(v_reestr integer, v_regim integer, v_forsubjid integer, v_forarendaid integer,
  v_rdat timestamp, v_platoper_id integer, v_user_id integer, inout v_allwork integer, inout v_allok integer,
  inout v_allwarn integer, inout v_allerr integer, inout v_allnach integer, inout v_nachap numeric,
  inout v_nachpenja numeric, inout v_resstr text, v_withkbkmanual text, v_spunpstate_id integer,
  inout v_unachplat_id integer, inout v_unachplat_poolcount integer, inout v_uarprotocol_id integer,
  inout v_uarprotocol_poolcount integer, inout v_checkcode integer)
  language plpgsql
as $$
begin
  v_checkcode := 0;
  select x.* into v_allwork, v_allok, v_allwarn, v_allerr, v_allnach, v_nachap, v_nachpenja, v_resstr
    from jsonb_to_record(core.DispatchRun(UGetAutoProcName(v_reestr, 'AutoNachSaldo', 0), jsonb_build_object(
      'v_reestr', v_reestr, 'v_regim', v_regim, 'v_forsubjid', v_forsubjid, 'v_forarendaid', v_forarendaid,
      'v_rdat', v_rdat, 'v_platoper_id', v_platoper_id, 'v_user_id', v_user_id, 'v_allwork', 0, 'v_allok', 0,
      'v_allwarn', 0, 'v_allerr', 0, 'v_allnach', 0, 'v_nachap', 0, 'v_nachpenja', 0, 'v_resstr', '',
      'v_withkbkmanual', coalesce(v_withkbkmanual, 'N'), 'v_spunpstate_id', v_spunpstate_id,
      'v_unachplat_id', v_unachplat_id, 'v_unachplat_poolcount', v_unachplat_poolcount,
      'v_uarprotocol_id', v_uarprotocol_id, 'v_uarprotocol_poolcount', v_uarprotocol_poolcount),
    '{"v_allwork": 0, "v_allok": 0, "v_allwarn": 0, "v_allerr": 0, "v_allnach": 0, "v_nachap": 0, "v_nachpenja": 0,
      "v_resstr": ""}',
    core.RunAlgorithmMissing('расчета сальдо'), null,
    'Ошибка! Ошибка выполнения автоматической операции. Обратитесь к администратору'))
      as x(v_allwork integer, v_allok integer, v_allwarn integer, v_allerr integer, v_allnach integer,
           v_nachap numeric, v_nachpenja numeric, v_resstr text);
  v_checkcode := 1;
end
$$;

-- Planned payment calculation: the register's algorithm.
create function public.UAutoCalcAP(v_reestr integer, v_forardogid integer, v_forarsubjid integer, v_begdat timestamp,
  v_enddat timestamp, v_dat timestamp, v_platoper_id integer, v_user_id integer, inout v_alldogovors integer,
  inout v_allok integer, inout v_allwarn integer, inout v_allerr integer, inout v_allsum numeric,
  inout v_alllgotsum numeric, inout v_alldogovorssum numeric, inout v_resstr text, inout v_larsum_id integer,
  inout v_larsum_poolcount integer, inout v_uarprotocol_id integer, inout v_uarprotocol_poolcount integer,
  inout v_checkcode integer, v_formula_id integer)
  language plpgsql
as $$
begin
  v_checkcode := 0;
  select x.* into v_alldogovors, v_allok, v_allwarn, v_allerr, v_allsum, v_alllgotsum, v_alldogovorssum, v_resstr
    from jsonb_to_record(core.DispatchRun(UGetAutoProcName(v_reestr, 'AutoCalcAP', 0), jsonb_build_object(
      'v_reestr', v_reestr, 'v_forardogid', v_forardogid, 'v_forarsubjid', v_forarsubjid, 'v_begdat', v_begdat,
      'v_enddat', v_enddat, 'v_dat', v_dat, 'v_platoper_id', v_platoper_id, 'v_user_id', v_user_id,
      'v_alldogovors', 0, 'v_allok', 0, 'v_allwarn', 0, 'v_allerr', 0, 'v_allsum', 0, 'v_alllgotsum', 0,
      'v_alldogovorssum', 0, 'v_resstr', '', 'v_larsum_id', v_larsum_id, 'v_larsum_poolcount', v_larsum_poolcount,
      'v_uarprotocol_id', v_uarprotocol_id, 'v_uarprotocol_poolcount', v_uarprotocol_poolcount,
      'v_formula_id', coalesce(v_formula_id, 0)),
    '{"v_alldogovors": 0, "v_allok": 0, "v_allwarn": 0, "v_allerr": 0, "v_allsum": 0, "v_alllgotsum": 0,
      "v_alldogovorssum": 0, "v_resstr": ""}',
    core.RunAlgorithmMissing('автоматического расчета суммы планируемой АП'),
    'Ошибка! Ошибка выполнения автоматической операции. Обратитесь к администратору (процедура для начисления АП не найдена)',
    'Ошибка! Ошибка выполнения автоматической операции. Обратитесь к администратору ({state})'))
      as x(v_alldogovors integer, v_allok integer, v_allwarn integer, v_allerr integer, v_allsum numeric,
           v_alllgotsum numeric, v_alldogovorssum numeric, v_resstr text);
  v_checkcode := 1;
end
$$;

-- Distribution of imported documents by payer: the register's algorithm.
create function public.UAutoPlatSubj(v_reestr integer, v_forppplatoperid integer, v_platoperid integer,
  v_user_id integer, inout v_allwork integer, inout v_allplat integer, inout v_allsum numeric, inout v_allwarn integer,
  inout v_allerr integer, inout v_unachplat_id integer, inout v_unachplat_poolcount integer,
  inout v_uarprotocol_id integer, inout v_uarprotocol_poolcount integer, inout v_checkcode integer,
  inout v_resstr text default '')
  language plpgsql
as $$
begin
  v_checkcode := 0;
  select x.* into v_allwork, v_allplat, v_allsum, v_allwarn, v_allerr, v_resstr
    from jsonb_to_record(core.DispatchRun(UGetAutoProcName(v_reestr, 'AutoPlatSubj', 0), jsonb_build_object(
    'v_reestr', v_reestr, 'v_forppplatoperid', v_forppplatoperid, 'v_platoperid', v_platoperid, 'v_user_id', v_user_id,
    'v_allwork', coalesce(v_allwork, 0), 'v_allplat', 0, 'v_allsum', 0, 'v_allwarn', 0, 'v_allerr', 0,
    'v_resstr', '', 'v_unachplat_id', v_unachplat_id, 'v_unachplat_poolcount', v_unachplat_poolcount,
    'v_uarprotocol_id', v_uarprotocol_id, 'v_uarprotocol_poolcount', v_uarprotocol_poolcount),
    '{"v_allwork": 0, "v_allplat": 0, "v_allsum": 0, "v_allwarn": 0, "v_allerr": 0, "v_resstr": ""}',
    core.RunAlgorithmMissing('распределения платежей по арендаторам')))
      as x(v_allwork integer, v_allplat integer, v_allsum numeric, v_allwarn integer, v_allerr integer, v_resstr text);
  v_checkcode := 1;
end
$$;

-- Distribution onto contracts: the register's algorithm.
create function public.UAutoPlatDog(v_reestr integer, v_withokato integer, v_withpropmode integer,
  v_forplatoperid integer, v_forppjournalid integer, v_forsubjid integer, v_platoperid integer, v_user_id integer,
  inout v_allwork integer, inout v_allplat integer, inout v_allsum numeric, inout v_allwarn integer,
  inout v_allerr integer, inout v_resstr text, v_forardogid integer, inout v_unachplat_id integer,
  inout v_unachplat_poolcount integer, inout v_uarprotocol_id integer, inout v_uarprotocol_poolcount integer,
  inout v_checkcode integer)
  language plpgsql
as $$
begin
  v_checkcode := 0;
  select x.* into v_allwork, v_allplat, v_allsum, v_allwarn, v_allerr, v_resstr
    from jsonb_to_record(core.DispatchRun(UGetAutoProcName(v_reestr, 'AutoPlatDog', 0), jsonb_build_object(
    'v_reestr', v_reestr, 'v_withokato', v_withokato, 'v_withpropmode', v_withpropmode,
    'v_forplatoperid', v_forplatoperid, 'v_forppjournalid', v_forppjournalid, 'v_forsubjid', v_forsubjid,
    'v_platoperid', v_platoperid, 'v_user_id', v_user_id, 'v_allwork', coalesce(v_allwork, 0), 'v_allplat', 0,
    'v_allsum', 0, 'v_allwarn', 0, 'v_allerr', 0, 'v_resstr', '', 'v_forardogid', v_forardogid,
    'v_unachplat_id', v_unachplat_id, 'v_unachplat_poolcount', v_unachplat_poolcount,
    'v_uarprotocol_id', v_uarprotocol_id, 'v_uarprotocol_poolcount', v_uarprotocol_poolcount),
    '{"v_allwork": 0, "v_allplat": 0, "v_allsum": 0, "v_allwarn": 0, "v_allerr": 0, "v_resstr": ""}',
    core.RunAlgorithmMissing('распределения платежей по договорам')))
      as x(v_allwork integer, v_allplat integer, v_allsum numeric, v_allwarn integer, v_allerr integer, v_resstr text);
  v_checkcode := 1;
end
$$;

-- Return of distributed documents to the journal: the register's algorithm.
create function public.UAutoReturnPlat(v_reestr integer, v_forplatoperid integer, v_forppjournalid integer,
  v_forsubjid integer, v_forarendaid integer, v_platoperid integer, v_userid integer, inout v_allwork integer,
  inout v_allsum numeric, inout v_allwarn integer, inout v_allerr integer, inout v_resstr text,
  inout v_checkcode integer)
  language plpgsql
as $$
begin
  v_checkcode := 0;
  select x.* into v_allwork, v_allsum, v_allwarn, v_allerr, v_resstr
    from jsonb_to_record(core.DispatchRun(UGetAutoProcName(v_reestr, 'AutoReturnPlat', 0), jsonb_build_object(
    'v_reestr', v_reestr, 'v_forplatoperid', v_forplatoperid, 'v_forppjournalid', v_forppjournalid,
    'v_forsubjid', v_forsubjid, 'v_forarendaid', v_forarendaid, 'v_platoperid', v_platoperid, 'v_userid', v_userid,
    'v_allwork', 0, 'v_allsum', 0, 'v_allwarn', 0, 'v_allerr', 0, 'v_resstr', ''),
    '{"v_allwork": 0, "v_allsum": 0, "v_allwarn": 0, "v_allerr": 0, "v_resstr": ""}',
    core.RunAlgorithmMissing('возврата платежей в журнал')))
      as x(v_allwork integer, v_allsum numeric, v_allwarn integer, v_allerr integer, v_resstr text);
  v_checkcode := 1;
end
$$;

-- Accrual of one instalment buy-out contract: the scheme's algorithm.
create function public.UAutoNachCP(v_reestr integer, v_spunpthreme_id integer, v_forardog_id integer,
  v_spunpstate_id integer, v_platoper_id integer, v_user_id integer, v_realnach integer, inout v_resstr text,
  inout v_unachplat_id integer, inout v_unachplat_poolcount integer, inout v_uarprotocol_id integer,
  inout v_uarprotocol_poolcount integer, inout v_checkcode integer, v_spbase_id integer default null,
  v_forspardogtype_id integer default null)
  language plpgsql
as $$
begin
  v_checkcode := 0;
  v_resstr := core.DispatchRun(UGetAutoProcName(null, 'AutoNachAP', v_spunpthreme_id), jsonb_build_object(
      'v_reestr', v_reestr, 'v_spunpthreme_id', v_spunpthreme_id, 'v_regim', 1, 'v_forardogid', v_forardog_id,
      'v_forarsubjid', 0, 'v_spunpstate_id', v_spunpstate_id, 'v_platoper_id', v_platoper_id,
      'v_user_id', v_user_id, 'v_realnach', v_realnach, 'v_alldogovors', 0, 'v_resstr', coalesce(v_resstr, ''),
      'v_spbase_id', v_spbase_id, 'v_forspardogtype_id', v_forspardogtype_id),
    '{"v_resstr": ""}',
    core.RunAlgorithmMissing('автоматического начисления платы выкупа с рассрочкой'),
    'Ошибка! Ошибка выполнения автоматической операции. Обратитесь к администратору. (процедура для начисления в рассрочку не найдена)',
    'Ошибка! Ошибка выполнения автоматической операции. Обратитесь к администратору.') ->> 'v_resstr';
  v_checkcode := 1;
end
$$;
