-- The cadastral register's public data of a land plot (area, permitted use, cadastral cost, land
-- category) taken over into the plot's card and into its land-lease contracts, and the mass-operation
-- steps that do it object by object. Refusals are remarks of the result text; what was taken over
-- before a remark stays (the caller owns the transaction).

-- A remark or an operation name appended to its list; nothing to append leaves the list.
create function core.AppendText(v_text varchar, v_sep varchar, v_add varchar) returns varchar
  language sql immutable
  as 'select case when coalesce(v_add, '''') = '''' then coalesce(v_text, '''')
                  when coalesce(v_text, '''') = '''' then v_add else v_text || v_sep || v_add end';

-- Ends the row of a dated value the day before the new value starts (never before its own start),
-- audited; the table comes from a fixed list of the callers.
create function core.CloseDatedRow(v_table varchar, v_id integer, v_begdat timestamp, v_start timestamp,
                                   v_key_id integer, v_userid integer) returns void
  language plpgsql
as $$
declare
  v_end timestamp := greatest(v_start - interval '1 day', coalesce(v_begdat, timestamp '1900-01-01'));
  v_old timestamp;
begin
  execute format('select EndDat from %I where ID = $1', lower(v_table)) into v_old using v_id;
  execute format('update %I set EndDat = $1, LastAccess = now() where ID = $2', lower(v_table)) using v_end, v_id;
  perform spAUDIT('EndDat', v_table, 2, v_id, v_key_id, v_userid, v_old::varchar, v_end::varchar);
end
$$;

create function public.ImportRosReestrLandDataIntoDog(
    v_userid integer, v_opertype integer, v_keyid integer, v_arobjid integer, v_usedfields varchar,
    v_cadcost numeric, v_cadcostdat timestamp, v_descript varchar, inout v_rescode integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  v_sep varchar := case when v_opertype = 1 then ' ' else E'\r\n' end;
  v_head varchar := case when v_opertype = 1 then ' ' else E'\r\n\r\n' end;
  v_fields varchar := coalesce(v_usedfields, '');
  v_costdat timestamp := case when v_cadcostdat >= timestamp '1900-01-01' then v_cadcostdat end;
  d record;
  v_land integer;
  v_kind integer;
  cur record;
  v_old varchar;
  v_id integer;
  v_taken boolean := false;
  v_errs varchar := '';
  v_ops varchar := '';
begin
  select r.Obj_ID into v_land from ArObj r where r.ID = v_arobjid;
  select a.SpLArDogType_ID, a.SpState_ID, a.SpBase_ID, a.Descript into d from LArenda a where a.ID = v_keyid;
  if not found then
    v_rescode := 3;
    v_resstr := 'Договор с кодом "' || coalesce(v_keyid::varchar, '') || '" не найден!';
    return;
  end if;
  if v_land is null then
    v_rescode := 3;
    v_resstr := 'Объект договора с кодом "' || coalesce(v_arobjid::varchar, '') || '" не найден!';
    return;
  end if;
  if not exists (select 1 from Land l where l.ID = v_land) then
    v_rescode := 3;
    v_resstr := 'Объект с кодом "' || v_land || '" не найден!';
    return;
  end if;

  if position(';Descript;' in v_fields) > 0 then
    if not core.MassOperMayEdit(v_userid, d.SpBase_ID, d.SpLArDogType_ID, d.SpState_ID, 'Main') then
      v_errs := core.AppendText(v_errs, v_sep, 'Отсутствует право на изменение основных данных договора (Разрешенное использование)!');
    elsif trim(coalesce(v_descript, '')) = '' then
      v_errs := core.AppendText(v_errs, v_sep, 'Разрешенное использование не указано!');
    else
      v_taken := true;
      if coalesce(d.Descript, '') <> v_descript then
        update LArenda set Descript = v_descript, LastAccess = now() where ID = v_keyid;
        perform spAUDIT('Descript', 'LArenda', 2, v_keyid, v_keyid, v_userid, d.Descript, v_descript);
        v_ops := core.AppendText(v_ops, ', ', 'Целевое использование!');
      end if;
    end if;
  end if;

  if position(';CadCost;' in v_fields) > 0 then
    select k.ID into v_kind from SpKoef k where k.WorkName = 'CadastrCost' order by k.ID limit 1;
    if not core.MassOperMayEdit(v_userid, d.SpBase_ID, d.SpLArDogType_ID, d.SpState_ID, 'Koef') then
      v_errs := core.AppendText(v_errs, v_sep, 'Отсутствует право на изменение коэффициентов (Кадастровая стоимость)!');
    elsif v_kind is null then
      v_errs := core.AppendText(v_errs, v_sep,
        'Вид коэффициента "Кадастровая стоимость" не определен (рабочее наименование "CadastrCost")!');
    elsif coalesce(v_cadcost, 0) = 0 then
      v_errs := core.AppendText(v_errs, v_sep, 'Кадастровая стоимость не указана!');
    elsif v_costdat is null then
      v_errs := core.AppendText(v_errs, v_sep, 'Дата утверждения кадастровой стоимости не указана!');
    elsif exists (select 1 from LKoef k where k.ArObj_ID = v_arobjid and k.SpKoef_ID = v_kind
                     and coalesce(k.IsDel, 'N') <> 'Y' and coalesce(k.BegDat, timestamp '1900-01-01') >= v_costdat) then
      v_errs := core.AppendText(v_errs, v_sep,
        'Имеется кадастровая стоимость с датой начала действия равной или более поздней, чем дата утверждения кадастровой стоимости!');
    else
      v_taken := true;
      select k.ID, k.Val, k.BegDat into cur from LKoef k
       where k.ArObj_ID = v_arobjid and k.SpKoef_ID = v_kind and coalesce(k.IsDel, 'N') <> 'Y'
         and now() between coalesce(k.BegDat, timestamp '1900-01-01') and coalesce(k.EndDat, timestamp '2079-01-01')
       order by k.BegDat desc nulls last, k.ID desc limit 1;
      if coalesce(cur.Val, 0) <> v_cadcost then
        if cur.ID is not null then
          perform core.CloseDatedRow('LKoef', cur.ID, cur.BegDat, v_costdat, v_keyid, v_userid);
        end if;
        v_id := gen.GetGenValue('LKoef');
        insert into LKoef (ID, Key_ID, Arenda_ID, ArObj_ID, SpKoef_ID, Val, OnDat, BegDat, LastAccess)
        values (v_id, v_land, v_keyid, v_arobjid, v_kind, v_cadcost, v_costdat, v_costdat, now());
        perform core.AuditInsert('LKoef', v_id, v_keyid, v_userid,
          array['Key_ID', 'Arenda_ID', 'ArObj_ID', 'SpKoef_ID', 'Val', 'BegDat'],
          array[v_land::varchar, v_keyid::varchar, v_arobjid::varchar, v_kind::varchar, v_cadcost::varchar,
                v_costdat::varchar]);
        v_ops := core.AppendText(v_ops, ', ', 'Кадастровая стоимость!');
      end if;
    end if;
  end if;

  if v_ops <> '' then
    perform spUserOper(v_keyid, v_userid, 2, GetTekDate(), v_ops, null, d.SpState_ID, null, null);
  end if;
  if v_taken and v_errs = '' then
    v_rescode := 1;
    v_resstr := 'Операция выполнена!';
  elsif v_taken then
    v_rescode := 2;
    v_resstr := 'Операция выполнена c замечаниями (объект ' || v_land || ')!' || v_head || v_errs;
  else
    v_rescode := 3;
    v_resstr := 'Операция не выполнена (объект ' || v_land || ')!' || v_head || v_errs;
  end if;
end
$$;

create function public.ImportRosReestrLandDataIntoObj(
    v_userid integer, v_opertype integer, v_keyid integer, v_usedfields varchar, v_actualdate timestamp,
    v_s numeric, v_cadcost numeric, v_cadcostdat timestamp, v_descript varchar, v_katzemcode varchar,
    v_dogusedfields varchar, inout v_rescode integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  v_sep varchar := case when v_opertype = 1 then ' ' else E'\r\n' end;
  v_head varchar := case when v_opertype = 1 then ' ' else E'\r\n\r\n' end;
  v_fields varchar := coalesce(v_usedfields, '');
  v_dogfields varchar := coalesce(v_dogusedfields, '');
  v_costdat timestamp := case when v_cadcostdat >= timestamp '1900-01-01' then v_cadcostdat end;
  v_code varchar := trim(coalesce(v_katzemcode, ''));
  p record;
  cur record;
  c record;
  v_costtype integer;
  v_katzem integer;
  v_id integer;
  v_taken boolean := false;
  v_errs varchar := '';
  v_ops varchar := '';
  v_code_out integer;
  v_text_out varchar;
begin
  select l.SpReestr_ID, l.SpState_ID, l.SpBase_ID, l.Descript into p from Land l where l.ID = v_keyid;
  if not found then
    v_rescode := 3;
    v_resstr := 'Объект с кодом "' || coalesce(v_keyid::varchar, '') || '" не найден!';
    return;
  end if;

  if position(';Descript;' in v_fields) > 0 then
    if not core.MassOperMayEdit(v_userid, p.SpBase_ID, p.SpReestr_ID, p.SpState_ID, 'Main') then
      v_errs := core.AppendText(v_errs, v_sep, 'Отсутствует право на изменение основных данных (Разрешенное использование)!');
    elsif trim(coalesce(v_descript, '')) = '' then
      v_errs := core.AppendText(v_errs, v_sep, 'Разрешенное использование не указано!');
    else
      v_taken := true;
      if coalesce(p.Descript, '') <> v_descript then
        update Land set Descript = v_descript, LastAccess = now() where ID = v_keyid;
        perform spAUDIT('Descript', 'Land', 2, v_keyid, v_keyid, v_userid, p.Descript, v_descript);
        v_ops := core.AppendText(v_ops, ', ', 'Целевое использование!');
      end if;
    end if;
  end if;

  if position(';S;' in v_fields) > 0 then
    if not core.MassOperMayEdit(v_userid, p.SpBase_ID, p.SpReestr_ID, p.SpState_ID, 'Koef') then
      v_errs := core.AppendText(v_errs, v_sep, 'Отсутствует право на изменение коэффициентов (Площадь, Кадастровая стоимость)!');
    elsif coalesce(v_s, 0) = 0 then
      v_errs := core.AppendText(v_errs, v_sep, 'Площадь не указана!');
    elsif v_actualdate is null then
      v_errs := core.AppendText(v_errs, v_sep, 'Дата обновления сведений не указана!');
    elsif exists (select 1 from LKoef k where k.Key_ID = v_keyid and k.SpKoef_ID = 1 and k.ArObj_ID is null
                     and coalesce(k.IsDel, 'N') <> 'Y' and coalesce(k.BegDat, timestamp '1900-01-01') >= v_actualdate) then
      v_errs := core.AppendText(v_errs, v_sep,
        'Имеется площадь с датой начала действия равной или более поздней, чем дата обновления сведений!');
    else
      v_taken := true;
      select k.ID, k.Val, k.BegDat into cur from LKoef k
       where k.Key_ID = v_keyid and k.SpKoef_ID = 1 and k.ArObj_ID is null and coalesce(k.IsDel, 'N') <> 'Y'
         and now() between coalesce(k.BegDat, timestamp '1900-01-01') and coalesce(k.EndDat, timestamp '2079-01-01')
       order by k.BegDat desc nulls last, k.ID desc limit 1;
      if coalesce(cur.Val, 0) <> v_s then
        if cur.ID is not null then
          perform core.CloseDatedRow('LKoef', cur.ID, cur.BegDat, v_actualdate, v_keyid, v_userid);
        end if;
        v_id := gen.GetGenValue('LKoef');
        insert into LKoef (ID, Key_ID, SpKoef_ID, Val, BegDat, LastAccess)
        values (v_id, v_keyid, 1, v_s, v_actualdate, now());
        perform core.AuditInsert('LKoef', v_id, v_keyid, v_userid, array['Key_ID', 'SpKoef_ID', 'Val', 'BegDat'],
                                 array[v_keyid::varchar, '1', v_s::varchar, v_actualdate::varchar]);
        v_ops := core.AppendText(v_ops, ', ', 'Площадь!');
      end if;
    end if;
  end if;

  if position(';CadCost;' in v_fields) > 0 then
    select t.ID into v_costtype from SpCost t where t.WorkName = 'CadastrCost' order by t.ID limit 1;
    if not core.MassOperMayEdit(v_userid, p.SpBase_ID, p.SpReestr_ID, p.SpState_ID, 'Cost') then
      v_errs := core.AppendText(v_errs, v_sep, 'Отсутствует право на изменение экономических показателей (Кадастровая стоимость)!');
    elsif v_costtype is null then
      v_errs := core.AppendText(v_errs, v_sep,
        'Тип экономического показателя "Кадастровая стоимость" не определен (рабочее наименование "CadastrCost")!');
    elsif coalesce(v_cadcost, 0) = 0 then
      v_errs := core.AppendText(v_errs, v_sep, 'Кадастровая стоимость не указана!');
    elsif v_costdat is null then
      v_errs := core.AppendText(v_errs, v_sep, 'Дата утверждения кадастровой стоимости не указана!');
    else
      v_taken := true;
      select t.ID, t.Summa into cur from Cost t
       where t.Key_ID = v_keyid and t.SpCost_ID = v_costtype and t.Dat_In = v_costdat and coalesce(t.IsDel, 'N') <> 'Y'
       order by (t.Summa = v_cadcost) desc, t.ID limit 1;
      if cur.ID is null then
        v_id := gen.GetGenValue('Cost');
        insert into Cost (ID, Key_ID, SpCost_ID, Summa, Dat_In, LastAccess)
        values (v_id, v_keyid, v_costtype, v_cadcost, v_costdat, now());
        perform core.AuditInsert('Cost', v_id, v_keyid, v_userid, array['Key_ID', 'SpCost_ID', 'Summa', 'Dat_In'],
                                 array[v_keyid::varchar, v_costtype::varchar, v_cadcost::varchar, v_costdat::varchar]);
        v_ops := core.AppendText(v_ops, ', ', 'Кадастровая стоимость!');
      elsif cur.Summa <> v_cadcost then
        update Cost set Summa = v_cadcost, LastAccess = now() where ID = cur.ID;
        perform spAUDIT('Summa', 'Cost', 2, cur.ID, v_keyid, v_userid, cur.Summa::varchar, v_cadcost::varchar);
      end if;
    end if;
  end if;

  if position(';KatZem;' in v_fields) > 0 then
    select k.ID into v_katzem from SpKatZem k where k.Code = v_code order by k.ID limit 1;
    if not core.MassOperMayEdit(v_userid, p.SpBase_ID, p.SpReestr_ID, p.SpState_ID, 'KatZem') then
      v_errs := core.AppendText(v_errs, v_sep, 'Отсутствует право на изменение категории земель!');
    elsif v_code = '' then
      v_errs := core.AppendText(v_errs, v_sep, 'Категория земель не указана!');
    elsif v_katzem is null then
      v_errs := core.AppendText(v_errs, v_sep, 'Категория земель не определена (код ' || v_code || ')!');
    elsif v_actualdate is null then
      v_errs := core.AppendText(v_errs, v_sep, 'Дата обновления сведений не указана!');
    elsif exists (select 1 from KatZem k where k.Key_ID = v_keyid
                     and coalesce(k.BegDat, timestamp '1900-01-01') >= v_actualdate) then
      v_errs := core.AppendText(v_errs, v_sep,
        'Имеется категория земель с датой начала действия равной или более поздней, чем дата обновления сведений!');
    else
      v_taken := true;
      select k.ID, k.SpKatZem_ID, k.BegDat into cur from KatZem k
       where k.Key_ID = v_keyid
         and now() between coalesce(k.BegDat, timestamp '1900-01-01') and coalesce(k.EndDat, timestamp '2079-01-01')
       order by k.BegDat desc nulls last, k.ID desc limit 1;
      if coalesce(cur.SpKatZem_ID, 0) <> v_katzem then
        if cur.ID is not null then
          perform core.CloseDatedRow('KatZem', cur.ID, cur.BegDat, v_actualdate, v_keyid, v_userid);
        end if;
        v_id := gen.GetGenValue('KatZem');
        insert into KatZem (ID, Key_ID, SpKatZem_ID, BegDat, User_ID, ChangeDat, LastAccess)
        values (v_id, v_keyid, v_katzem, v_actualdate, v_userid, now(), now());
        perform core.AuditInsert('KatZem', v_id, v_keyid, v_userid, array['Key_ID', 'SpKatZem_ID', 'BegDat'],
                                 array[v_keyid::varchar, v_katzem::varchar, v_actualdate::varchar]);
        v_ops := core.AppendText(v_ops, ', ', 'Категория земель!');
      end if;
    end if;
  end if;

  if v_ops <> '' then
    perform spUserOper(v_keyid, v_userid, 2, GetTekDate(), v_ops, null, p.SpState_ID, null, null);
  end if;

  if v_dogfields <> '' then
    for c in
      select r.Key_ID as Dog_ID, r.ID as ArObj_ID
        from ArObj r
        join LArenda a on a.ID = r.Key_ID
       where r.Obj_ID = v_keyid and coalesce(r.IsDel, 'N') <> 'Y'
         and ((position(';CadCost;' in v_dogfields) > 0
               and v_costdat between coalesce(a.BegDat, timestamp '1900-01-01') and coalesce(a.EndDat, timestamp '2079-01-01')
               and v_costdat between coalesce(r.BegDat, timestamp '1900-01-01') and coalesce(r.EndDat, timestamp '2079-01-01'))
           or (v_actualdate between coalesce(a.BegDat, timestamp '1900-01-01') and coalesce(a.EndDat, timestamp '2079-01-01')
               and v_actualdate between coalesce(r.BegDat, timestamp '1900-01-01') and coalesce(r.EndDat, timestamp '2079-01-01')))
       order by r.Key_ID, r.ID
    loop
      select * into v_code_out, v_text_out
        from ImportRosReestrLandDataIntoDog(v_userid, v_opertype, c.Dog_ID, c.ArObj_ID, v_dogfields, v_cadcost,
                                            v_cadcostdat, v_descript, null, null);
      if v_code_out in (1, 2) then
        v_taken := true;
      end if;
      if v_code_out in (2, 3) then
        v_errs := core.AppendText(v_errs, v_sep, 'Код договора ' || c.Dog_ID || E'\r\n' || v_text_out);
      end if;
    end loop;
  end if;

  if v_taken and v_errs = '' then
    v_rescode := 1;
    v_resstr := 'Операция выполнена!';
  elsif v_taken then
    v_rescode := 2;
    v_resstr := 'Операция выполнена c замечаниями!' || v_head || v_errs;
  else
    v_rescode := 3;
    v_resstr := 'Операция не выполнена!' || v_head || v_errs;
  end if;
end
$$;

-- The import's result as a step: 1 and 2 are done (2 with remarks), 3 refused.
create function core.MassOperImportResult(v_key_id integer, v_userid integer, v_spmassoper_id integer,
                                          v_massoper_id integer, v_state integer, v_rescode integer,
                                          v_text varchar) returns integer
  language plpgsql
as $$
begin
  if v_rescode in (1, 2) then
    perform spUserOper(v_key_id, v_userid, 400, GetTekDate(),
                       (select m.Name from SpMassOper m where m.ID = v_spmassoper_id), null, v_state, null, null);
    perform SetMassOperProtocol(v_key_id, 2, v_rescode - 1, v_massoper_id, v_text, null);
    return v_rescode - 1;
  end if;
  perform SetMassOperProtocol(v_key_id, 1, 2, v_massoper_id, v_text, null);
  return 2;
end
$$;

create function public.massoperimportrrldintoobj(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_key_id integer,
    v_usedfields varchar, v_actualdate timestamp, v_s numeric, v_cadcost numeric, v_cadcostdat timestamp,
    v_descript varchar, v_katzemcode varchar, v_dogusedfields varchar,
    inout v_spoperstatus_id integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  v_code integer;
begin
  select * into v_code, v_resstr
    from ImportRosReestrLandDataIntoObj(v_userid, v_opertype, v_key_id, v_usedfields, v_actualdate, v_s, v_cadcost,
                                        v_cadcostdat, v_descript, v_katzemcode, v_dogusedfields, null, null);
  v_spoperstatus_id := core.MassOperImportResult(v_key_id, v_userid, v_spmassoper_id, v_massoper_id,
                                                 (select l.SpState_ID from Land l where l.ID = v_key_id), v_code, v_resstr);
end
$$;

-- The step's card is the contract.
create function public.massoperimportrrldintodog(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_key_id integer,
    v_arobjid integer, v_usedfields varchar, v_cadcost numeric, v_cadcostdat timestamp, v_descript varchar,
    inout v_spoperstatus_id integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  v_code integer;
begin
  select * into v_code, v_resstr
    from ImportRosReestrLandDataIntoDog(v_userid, v_opertype, v_key_id, v_arobjid, v_usedfields, v_cadcost,
                                        v_cadcostdat, v_descript, null, null);
  v_spoperstatus_id := core.MassOperImportResult(v_key_id, v_userid, v_spmassoper_id, v_massoper_id,
                                                 (select a.SpState_ID from LArenda a where a.ID = v_key_id), v_code, v_resstr);
end
$$;
