-- A duplicate premises record (the twin) merged into the record that stays (the elite): what both
-- say over time is compared first, then the twin's links and data move or are copied to the elite,
-- and the twin is closed. Dated facts are compared and merged as date ranges (both ends included).

create function core.DayRange(v_beg timestamp, v_end timestamp) returns daterange
  language sql immutable
  as $$select daterange(coalesce(v_beg, timestamp '1900-01-01')::date, coalesce(v_end, timestamp '2079-01-01')::date, '[]')$$;

create function core.DMY(v_d date) returns varchar
  language sql immutable
  as $$select to_char(v_d, 'DD.MM.YYYY')$$;

-- Moves the rows of a link table from the twin to the elite, audited; the table, the column and the
-- extra condition come from the fixed calls of this file only.
create function core.MergeMove(v_table varchar, v_col varchar, v_twin integer, v_elite integer, v_userid integer,
                               v_where varchar default 'true') returns void
  language plpgsql
as $$
declare
  v_id integer;
begin
  for v_id in execute format('select ID from %I where %I = $1 and (%s)', lower(v_table), lower(v_col), v_where) using v_twin
  loop
    execute format('update %I set %I = $1 where ID = $2', lower(v_table), lower(v_col)) using v_elite, v_id;
    perform spAUDIT(v_col, v_table, 2, v_id, v_elite, v_userid, v_twin::varchar, v_elite::varchar);
  end loop;
end
$$;

create function public.SysMergTwinAppart(v_elit_id integer, v_twin_id integer, v_regim1 integer, v_regim2 integer,
                                         v_user_id integer, inout v_resstr varchar, inout v_errstr varchar,
                                         inout v_errflag boolean, v_arhreason_id integer default null)
  language plpgsql
as $$
declare
  v_today timestamp := GetTekDate();
  v_r1 integer := coalesce(v_regim1, 0);
  v_r2 integer := coalesce(v_regim2, 4);
  e record;
  t record;
  v_block varchar[] := '{}';
  v_soft varchar[] := '{}';
  v_merge boolean;
  r record;
  v_id integer;
  v_reason integer;
begin
  v_errflag := false;
  v_errstr := '';
  v_resstr := '';
  select * into e from Appart a where a.ID = v_elit_id;
  if not found then
    v_errstr := core.AppendText(v_errstr, E'\r\n', ' Неверный код элитной записи объекта имущества');
  end if;
  select * into t from Appart a where a.ID = v_twin_id;
  if not found then
    v_errstr := core.AppendText(v_errstr, E'\r\n', ' Неверный код записи двойника объекта имущества');
  elsif exists (select 1 from Owners w where w.Key_ID = v_twin_id and w.SpOwner_ID = -1) then
    v_errstr := core.AppendText(v_errstr, E'\r\n', ' Запись-двойник находится в КАЗНЕ');
  end if;
  if v_errstr <> '' then
    v_errflag := true;
    return;
  end if;

  if v_r1 between 1 and 4 then
    -- blocking findings: "kind" description value: elite /(twin)
    v_block := array(
      select '"' || f.Kind || '" ' || f.Descr || ' значение: ' || f.EVal || ' /(' || f.TVal || ')'
        from (
          select 1 as Ord, 'Субъект права' as Kind, coalesce(k.Name, '') as Descr, 'код ' || a.SpOwner_ID as EVal,
                 'код ' || b.SpOwner_ID as TVal, lower(core.DayRange(a.BegDat, a.EndDat) * core.DayRange(b.BegDat, b.EndDat)) as D
            from Owners a join Owners b on b.Key_ID = v_twin_id and b.SpOwnerType_ID = a.SpOwnerType_ID
            left join SpOwnerType k on k.ID = a.SpOwnerType_ID
           where a.Key_ID = v_elit_id and coalesce(a.IsDel, 'N') <> 'Y' and coalesce(b.IsDel, 'N') <> 'Y'
             and a.SpOwner_ID is distinct from b.SpOwner_ID
             and core.DayRange(a.BegDat, a.EndDat) && core.DayRange(b.BegDat, b.EndDat)
          union all
          select 2, 'Номер в реестре',
                 'c ' || core.DMY(lower(x.R)) || ' по ' || core.DMY(upper(x.R) - 1),
                 coalesce(a.NReestr, '') || ' от ' || coalesce(core.DMY(a.DReestr::date), ''),
                 coalesce(b.NReestr, '') || ' от ' || coalesce(core.DMY(b.DReestr::date), ''), lower(x.R)
            from NReestr a join NReestr b on b.Key_ID = v_twin_id
            cross join lateral (select core.DayRange(a.BegDat, a.EndDat) * core.DayRange(b.BegDat, b.EndDat) as R) x
           where a.Key_ID = v_elit_id and not isempty(x.R)
             and (a.NReestr is distinct from b.NReestr or a.DReestr is distinct from b.DReestr)
          union all
          select 3, 'Подреестр', 'c ' || core.DMY(lower(x.R)) || ' по ' || core.DMY(upper(x.R) - 1),
                 coalesce((select s.Name from SpReestr s where s.ID = a.SpPodReestr_ID), ''),
                 coalesce((select s.Name from SpReestr s where s.ID = b.SpPodReestr_ID), ''), lower(x.R)
            from PodReestr a join PodReestr b on b.Key_ID = v_twin_id
            cross join lateral (select core.DayRange(a.BegDat, a.EndDat) * core.DayRange(b.BegDat, b.EndDat) as R) x
           where a.Key_ID = v_elit_id and not isempty(x.R) and a.SpPodReestr_ID is distinct from b.SpPodReestr_ID
          union all
          select 4, 'Аукционы', ' на дату:' || core.DMY(a.Dat::date), 'код ' || a.ID, 'код ' || b.ID, a.Dat::date
            from Auction a join Auction b on b.Key_ID = v_twin_id and b.Dat::date = a.Dat::date
           where a.Key_ID = v_elit_id
          union all
          select 5, 'События', coalesce(k.Name, ''), coalesce(core.DMY(a.Dat::date), ''), coalesce(core.DMY(b.Dat::date), ''),
                 a.Dat::date
            from Dates a join Dates b on b.Key_ID = v_twin_id and b.SpDateName_ID = a.SpDateName_ID
            left join SpDateName k on k.ID = a.SpDateName_ID
           where a.Key_ID = v_elit_id
          union all
          select 6, 'Коэффициент. ' || coalesce(k.FullName, ''), 'с ' || core.DMY(lower(x.R)) || ' по ' || core.DMY(upper(x.R) - 1),
                 NumToStr(a.Val), NumToStr(b.Val), lower(x.R)
            from Koef a join Koef b on b.Key_ID = v_twin_id and b.SpKoef_ID = a.SpKoef_ID and b.ArObj_ID is null
                                   and coalesce(b.IsDel, 'N') <> 'Y'
            left join SpKoef k on k.ID = a.SpKoef_ID
            cross join lateral (select core.DayRange(a.BegDat, a.EndDat) * core.DayRange(b.BegDat, b.EndDat) as R) x
           where a.Key_ID = v_elit_id and a.ArObj_ID is null and coalesce(a.IsDel, 'N') <> 'Y' and not isempty(x.R)
             and a.Val is distinct from b.Val
        ) f
       order by f.Ord, f.D, f.EVal, f.TVal);
    if (select count(distinct h.Hist_ID) from Hist h where h.Key_ID in (v_elit_id, v_twin_id)) > 1 then
      v_soft := v_soft || ('"История" ' || ' Имеются привязки у каждого объекта имущества ')::varchar;
    end if;
    if exists (select 1 from Isk i where i.Obj_ID = v_elit_id) and exists (select 1 from Isk i where i.Obj_ID = v_twin_id) then
      v_soft := v_soft || ('"Исковые процессы" ' || ' Имеются привязки у каждого объекта имущества ')::varchar;
    end if;
    if cardinality(v_block) > 0 then
      v_errflag := true;
      v_errstr := '!!! Имеются пересекающиеся несовпадающие параметры!' || E'\r\n' || array_to_string(v_block, E'\r\n');
    end if;
    if cardinality(v_soft) > 0 then
      v_errflag := true;
      v_errstr := v_errstr || '   Имеются несовпадения, не влияющие на слияние!' || E'\r\n' || array_to_string(v_soft, E'\r\n');
    end if;
    v_resstr := 'Код "элитной" записи: ' || v_elit_id || ' код "копии":' || v_twin_id;
    v_resstr := core.AppendText(v_resstr, E'\r\n', nullif(trim(v_errstr), ''));
  end if;

  v_merge := v_r1 in (0, 1) or (v_r1 = 2 and not v_errflag);
  if not v_merge then
    if v_r1 = 2 then
      v_resstr := core.AppendText(v_resstr, E'\r\n', 'Слияние не выполнено, обнаружены пересечения показателей');
    end if;
    return;
  end if;

  perform spAUDIT('ID', 'Appart', 4, v_twin_id, v_twin_id, v_user_id, v_twin_id::varchar, v_elit_id::varchar);
  v_reason := coalesce(v_arhreason_id,
                       (select s.ID from SpArhReason s where s.WorkName = 'MergeDuplicates' order by s.ID limit 1));
  update Appart
     set SpState_ID = case when v_r2 = 4 then 4 else 3 end, SpArhReason_ID = v_reason,
         Prim = 'Перешло в ID= ' || v_elit_id || ' / ' || coalesce(t.Prim, ''), LastAccess = v_today
   where ID = v_twin_id;
  perform core.AuditChange('Appart', v_twin_id, v_twin_id, v_user_id, array['SpState_ID', 'SpArhReason_ID', 'Prim'],
    array[t.SpState_ID::varchar, t.SpArhReason_ID::varchar, t.Prim],
    array[(case when v_r2 = 4 then 4 else 3 end)::varchar, v_reason::varchar,
          'Перешло в ID= ' || v_elit_id || ' / ' || coalesce(t.Prim, '')]);
  update Appart set Prim = 'Слияние с объекта ID= ' || v_twin_id || E'\r\n' || coalesce(e.Prim, ''), LastAccess = v_today
   where ID = v_elit_id;
  perform spAUDIT('Prim', 'Appart', 2, v_elit_id, v_elit_id, v_user_id, e.Prim,
                  'Слияние с объекта ID= ' || v_twin_id || E'\r\n' || coalesce(e.Prim, ''));

  update UrFiz set Parent_ID = v_elit_id, Main_ID = e.Main_ID where Parent_ID = v_twin_id;
  update Appart set Parent_ID = v_elit_id, Main_ID = e.Main_ID where Parent_ID = v_twin_id;
  update Land set Parent_ID = v_elit_id, Main_ID = e.Main_ID where Parent_ID = v_twin_id;

  perform core.MergeMove('ArObj', 'Obj_ID', v_twin_id, v_elit_id, v_user_id);
  perform core.MergeMove('Koef', 'Key_ID', v_twin_id, v_elit_id, v_user_id, 'ArObj_ID is not null');
  perform core.MergeMove('Files', 'Key_ID', v_twin_id, v_elit_id, v_user_id);
  perform core.MergeMove('Pict', 'Key_ID', v_twin_id, v_elit_id, v_user_id);
  if exists (select 1 from Hist h where h.Key_ID = v_twin_id) then
    delete from Hist where Key_ID = v_elit_id and Hist_ID = v_twin_id;
  end if;
  perform core.MergeMove('Hist', 'Key_ID', v_twin_id, v_elit_id, v_user_id);
  perform core.MergeMove('Isk', 'Obj_ID', v_twin_id, v_elit_id, v_user_id);
  if e.Build_ID is null and t.Build_ID is not null then
    update Appart set Build_ID = t.Build_ID where ID = v_elit_id;
    perform spAUDIT('Build_ID', 'Appart', 2, v_elit_id, v_elit_id, v_user_id, null, t.Build_ID::varchar);
  end if;

  if v_r1 <> 0 then
    for r in select d.ID, d.Prim from Docs d where d.Key_ID = v_twin_id and coalesce(d.IsDel, 'N') <> 'Y' loop
      update Docs set Key_ID = v_elit_id,
                      Prim = case when r.Prim is null then null else trim(r.Prim) || ' //из ЗУ ID=' || v_twin_id end
       where ID = r.ID;
      perform spAUDIT('Key_ID', 'Docs', 2, r.ID, v_elit_id, v_user_id, v_twin_id::varchar, v_elit_id::varchar);
    end loop;
    update Appart
       set OtherInfo = case when coalesce(e.OtherInfo, '') = coalesce(t.OtherInfo, '') or coalesce(t.OtherInfo, '') = ''
                            then e.OtherInfo
                            else core.AppendText(e.OtherInfo, E'\r\n', t.OtherInfo) end,
           IsSMBusiness = case when t.IsSMBusiness = 'Y' then 'Y' else IsSMBusiness end,
           IsNoReg = case when t.IsNoReg = 'Y' then 'Y' else IsNoReg end
     where ID = v_elit_id;
    for r in select a.ID, a.SpAdrType_ID from Adr a where a.Key_ID = v_twin_id
              and not exists (select 1 from Adr b where b.Key_ID = v_elit_id and b.SpAdrType_ID is not distinct from a.SpAdrType_ID
                                 and coalesce(b.FullAdrStr, '') = coalesce(a.FullAdrStr, ''))
    loop
      update Adr set Key_ID = v_elit_id, SpAdrType_ID = case when r.SpAdrType_ID = 0 then 1 else SpAdrType_ID end
       where ID = r.ID;
      perform spAUDIT('Key_ID', 'Adr', 2, r.ID, v_elit_id, v_user_id, v_twin_id::varchar, v_elit_id::varchar);
    end loop;
    perform core.MergeMove('Dates', 'Key_ID', v_twin_id, v_elit_id, v_user_id,
      format('not exists (select 1 from Dates x where x.Key_ID = %s and x.SpDateName_ID is not distinct from dates.SpDateName_ID)', v_elit_id));
    perform core.MergeMove('Cost', 'Key_ID', v_twin_id, v_elit_id, v_user_id,
      format('coalesce(IsDel, ''N'') <> ''Y'' and not exists (select 1 from Cost x where x.Key_ID = %s and coalesce(x.IsDel, ''N'') <> ''Y'''
             ' and x.SpCost_ID is not distinct from cost.SpCost_ID and x.Dat_In is not distinct from cost.Dat_In)', v_elit_id));
    perform core.MergeMove('Com', 'Key_ID', v_twin_id, v_elit_id, v_user_id,
      format('coalesce(IsDel, ''N'') <> ''Y'' and not exists (select 1 from Com x where x.Key_ID = %s'
             ' and x.Dat is not distinct from com.Dat and x.Num is not distinct from com.Num)', v_elit_id));
    perform core.MergeMove('Auction', 'Key_ID', v_twin_id, v_elit_id, v_user_id,
      format('not exists (select 1 from Auction x where x.Key_ID = %s and x.Dat::date is not distinct from auction.Dat::date)', v_elit_id));
    perform core.MergeMove('Checks', 'Key_ID', v_twin_id, v_elit_id, v_user_id,
      format('not exists (select 1 from Checks x where x.Key_ID = %s and x.SpCheckName_ID is not distinct from checks.SpCheckName_ID)', v_elit_id));
    perform core.MergeTimeline('PodReestr', v_twin_id, v_elit_id, v_user_id);
    perform core.MergeTimeline('NReestr', v_twin_id, v_elit_id, v_user_id);
    perform core.MergeCopyUncovered('Owners', 'SpOwnerType_ID', v_twin_id, v_elit_id, v_user_id, false);
    perform core.MergeCopyUncovered('Koef', 'SpKoef_ID', v_twin_id, v_elit_id, v_user_id, true);
    perform core.MergeCopyUncovered('Code', 'SpCode_ID', v_twin_id, v_elit_id, v_user_id, true);
  end if;
  v_resstr := core.AppendText(v_resstr, E'\r\n', case v_r1 when 0 then 'Проведен перенос привязок'
                                                          when 1 then 'Проведено слияние с игнорированием пересечений'
                                                          else 'Проведено слияние' end);
end
$$;

-- Sub-registers and register numbers: when the rows of both records cross, the elite keeps its rows
-- and gets the twin's rows for the days it has none (neighbouring rows of the same value joined), the
-- twin keeping its own; otherwise the twin's rows move. The table is one of the two names above.
create function core.MergeTimeline(v_table varchar, v_twin integer, v_elite integer, v_userid integer) returns void
  language plpgsql
as $$
declare
  v_cross boolean;
  r record;
  p record;
  v_id integer;
  v_prev record;
  v_have boolean := false;
begin
  execute format('select exists (select 1 from %1$I a join %1$I b on b.Key_ID = $2
                   where a.Key_ID = $1 and core.DayRange(a.BegDat, a.EndDat) && core.DayRange(b.BegDat, b.EndDat))',
                 lower(v_table))
    into v_cross using v_elite, v_twin;
  if not v_cross then
    perform core.MergeMove(v_table, 'Key_ID', v_twin, v_elite, v_userid);
    return;
  end if;
  for r in execute format(
      'select t.*, u.R from %1$I t
         cross join lateral unnest(datemultirange(core.DayRange(t.BegDat, t.EndDat))
               - coalesce((select range_agg(core.DayRange(a.BegDat, a.EndDat)) from %1$I a where a.Key_ID = $1),
                          ''{}''::datemultirange)) u(R)
        where t.Key_ID = $2', lower(v_table)) using v_elite, v_twin
  loop
    v_id := gen.GetGenValue(v_table);
    if v_table = 'PodReestr' then
      insert into PodReestr (ID, Key_ID, SpPodReestr_ID, BegDat, EndDat, Docs_ID, LastAccess)
      values (v_id, v_elite, r.SpPodReestr_ID, nullif(lower(r.R), date '1900-01-01'), nullif(upper(r.R) - 1, date '2079-01-01'),
              r.Docs_ID, now());
    else
      insert into NReestr (ID, Key_ID, Docs_ID, NReestr, DReestr, BegDat, EndDat, Prim, SimpleNumber, SpReestrCategoryNum_ID,
                           UrFiz_ID, LastAccess)
      values (v_id, v_elite, r.Docs_ID, r.NReestr, r.DReestr, nullif(lower(r.R), date '1900-01-01'),
              nullif(upper(r.R) - 1, date '2079-01-01'), r.Prim, r.SimpleNumber, r.SpReestrCategoryNum_ID, r.UrFiz_ID, now());
    end if;
    perform spAUDIT('Key_ID', v_table, 1, v_id, v_elite, v_userid, null, v_elite::varchar);
  end loop;
  -- neighbouring rows of the same value become one
  for p in execute format(
      'select ID, BegDat, EndDat, %s as Val from %I where Key_ID = $1 order by coalesce(BegDat, timestamp ''1900-01-01''), ID',
      case when v_table = 'PodReestr' then 'SpPodReestr_ID::text' else 'coalesce(NReestr, '''') || ''|'' || coalesce(DReestr::text, '''')' end,
      lower(v_table)) using v_elite
  loop
    if not v_have then
      v_prev := p;
      v_have := true;
    elsif v_prev.Val = p.Val and v_prev.EndDat is not null
          and v_prev.EndDat + interval '1 day' = coalesce(p.BegDat, timestamp '1900-01-01') then
      execute format('update %I set EndDat = $1 where ID = $2', lower(v_table)) using p.EndDat, v_prev.ID;
      execute format('delete from %I where ID = $1', lower(v_table)) using p.ID;
      v_prev.EndDat := p.EndDat;
    else
      v_prev := p;
    end if;
  end loop;
end
$$;

-- Owners, own coefficients and codes of the twin copied to the elite for the days on which the elite
-- has no row of the same kind (coefficients and codes only for spans longer than one day).
create function core.MergeCopyUncovered(v_table varchar, v_kindcol varchar, v_twin integer, v_elite integer,
                                        v_userid integer, v_longer boolean) returns void
  language plpgsql
as $$
declare
  r record;
  v_id integer;
  v_own varchar := case when v_table = 'Koef' then ' and ArObj_ID is null' else '' end;
begin
  for r in execute format(
      'select t.ID as SrcID, u.R from %1$I t
         cross join lateral unnest(datemultirange(core.DayRange(t.BegDat, t.EndDat))
               - coalesce((select range_agg(core.DayRange(a.BegDat, a.EndDat)) from %1$I a
                            where a.Key_ID = $1 and a.%2$I is not distinct from t.%2$I and coalesce(a.IsDel, ''N'') <> ''Y''%3$s),
                          ''{}''::datemultirange)) u(R)
        where t.Key_ID = $2 and coalesce(t.IsDel, ''N'') <> ''Y''%3$s', lower(v_table), lower(v_kindcol), v_own)
    using v_elite, v_twin
  loop
    continue when v_longer and upper(r.R) - lower(r.R) <= 1;
    v_id := gen.GetGenValue(v_table);
    execute format('create temporary table merge_row on commit drop as select * from %I where ID = $1', lower(v_table))
      using r.SrcID;
    update merge_row set ID = v_id, Key_ID = v_elite, BegDat = nullif(lower(r.R), date '1900-01-01'),
                         EndDat = nullif(upper(r.R) - 1, date '2079-01-01');
    execute format('insert into %I select * from merge_row', lower(v_table));
    drop table merge_row;
    perform spAUDIT('Key_ID', v_table, 1, v_id, v_elite, v_userid, null, v_elite::varchar);
  end loop;
end
$$;

create function public.massopermergtwinappart(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_key_id integer,
    v_elit_id integer, v_regim1 integer, v_regim2 integer, inout v_spoperstatus_id integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  v_res varchar;
  v_err varchar;
  v_flag boolean;
  v_name varchar := (select m.Name from SpMassOper m where m.ID = v_spmassoper_id);
  v_r1 integer := coalesce(v_regim1, 0);
  v_merged boolean;
begin
  select * into v_res, v_err, v_flag from SysMergTwinAppart(v_elit_id, v_key_id, v_regim1, v_regim2, v_userid, null, null, null);
  -- validation refusals leave the result text empty; mode 2 merges only without findings
  v_merged := coalesce(v_res, '') <> '' and (v_r1 in (0, 1) or (v_r1 = 2 and not v_flag));
  if v_merged then
    perform spUserOper(v_key_id, v_userid, 400, GetTekDate(), v_name || ' (слияние с объектом ' || v_elit_id || ')',
                       null, (select a.SpState_ID from Appart a where a.ID = v_key_id), null, null);
    perform spUserOper(v_elit_id, v_userid, 400, GetTekDate(), v_name || ' (слияние с объектом ' || v_key_id || ')',
                       null, (select a.SpState_ID from Appart a where a.ID = v_elit_id), null, null);
  end if;
  if v_flag then
    v_resstr := case when coalesce(v_res, '') = '' then coalesce(v_err, '')
                     when coalesce(v_err, '') = '' then v_res
                     else v_res || ' ' || v_err end;
    v_spoperstatus_id := case when v_merged then 1 else 2 end;
    perform SetMassOperProtocol(v_key_id, case when v_merged then 2 else 1 end, v_spoperstatus_id, v_massoper_id, v_resstr, null);
    return;
  end if;
  v_spoperstatus_id := 0;
  v_resstr := 'Операция выполнена!' || ' ' || coalesce(v_res, '');
  perform SetMassOperProtocol(v_key_id, 2, 0, v_massoper_id, v_resstr, null);
end
$$;
