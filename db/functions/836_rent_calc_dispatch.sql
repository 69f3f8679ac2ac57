-- The planned rent of a contract on a date: the register names the procedure that calculates it
-- (SpUNPReestr.ArCalcSum); this runs it with the eleven values and hands back its seven results. The
-- completion code tells the server the dispatch itself ran to its end.
create function public.UArCalcSum(v_reestr integer, v_ardogid integer, v_arenda_id integer, inout v_ardatsum timestamp,
                                  inout v_arsum numeric, inout v_arlgotsum numeric, inout v_artextsum varchar,
                                  inout v_arstextsum varchar, inout v_errstr varchar, inout v_warnstr varchar,
                                  v_dogobj_id integer default 0, inout v_checkcode integer default 0)
  language plpgsql
as $$
declare
  v_proc varchar;
  v_res jsonb;
begin
  v_dogobj_id := coalesce(v_dogobj_id, 0);
  v_checkcode := 0;
  v_proc := public.UGetAutoProcName(v_reestr, 'ArCalcSum', null);
  if v_proc = '' then
    raise exception 'Ошибка! Не найден алгоритм автоматического расчета суммы планируемой АП. Обратитесь к администратору системы для настройки блока платежей\начислений для данного типа объектов';
  end if;
  if not core.RunAlgorithmExists(v_proc) then
    raise exception 'Ошибка! Ошибка выполнения автоматической операции. Обратитесь к администратору. (процедура расчета суммы планируемой АП не найдена)';
  end if;
  begin
    execute format('select to_jsonb(r) from public.%I($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) r', lower(v_proc))
       into v_res
      using v_reestr, v_ardogid, v_arenda_id, v_ardatsum, v_arsum, v_arlgotsum, v_artextsum, v_arstextsum, v_errstr,
            v_warnstr, v_dogobj_id;
  exception when others then
    raise exception 'Ошибка! Ошибка выполнения автоматической операции. Обратитесь к администратору. (ошибка № %)', SQLSTATE;
  end;
  -- a procedure that takes the date as a plain value gives it back unchanged
  if v_res ? 'v_ardatsum' then v_ardatsum := (v_res->>'v_ardatsum')::timestamp; end if;
  v_arsum := (v_res->>'v_arsum')::numeric;
  v_arlgotsum := (v_res->>'v_arlgotsum')::numeric;
  v_artextsum := v_res->>'v_artextsum';
  v_arstextsum := v_res->>'v_arstextsum';
  v_errstr := v_res->>'v_errstr';
  v_warnstr := v_res->>'v_warnstr';
  v_checkcode := core.CalcCheckCodeSuccess();
end
$$;
