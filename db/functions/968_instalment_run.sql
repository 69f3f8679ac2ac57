-- The register-wide accrual of instalment buy-out contracts: each contract of an instalment scheme is
-- run by its scheme's schedule algorithm; contracts of other algorithms are left alone. A supplementary
-- agreement is scheduled with its contract, not again on its own.
create function public.aAutoNachCP(v_reestr integer, v_spunpthreme_id integer, v_forardogid integer,
  v_spunpstate_id integer, v_platoper_id integer, v_user_id integer, v_realnach integer,
  inout v_alldogovors integer, inout v_resstr text, v_spbase_id integer default 0,
  v_forspardogtype_id integer default 0)
  language plpgsql
as $$
declare
  v_oper integer := v_platoper_id;
  v_base integer := coalesce(v_spbase_id, 0);
  a record;
  v_proc text;
  v_res jsonb;
begin
  v_alldogovors := coalesce(v_alldogovors, 0);
  v_resstr := coalesce(v_resstr, '');
  if coalesce(v_oper, 0) < 0 then
    v_oper := -gen.GetGenValue('UPlatOper');
  end if;
  if v_base <= 0 then
    v_base := case when GetConst('Use_UppJournal_SpBase_id', 'N') = 'Y'
                   then coalesce((select u.SpBase_ID from AdmUsers u where u.ID = v_user_id), 0) else 0 end;
  end if;
  for a in
    select x.ID, x.SpUNPThreme_ID, t.AutoNachAP
      from AllArendaTableView x
      join SpUNPThreme t on t.ID = x.SpUNPThreme_ID
     where x.SpUNPReestr_ID = v_reestr and t.IsCredit = 'Y' and coalesce(nullif(x.Main_ID, 0), x.ID) = x.ID
       and (coalesce(v_spunpthreme_id, 0) = 0 or x.SpUNPThreme_ID = v_spunpthreme_id)
       and (coalesce(v_forardogid, 0) = 0 or x.ID = v_forardogid)
       and (coalesce(v_forspardogtype_id, 0) = 0 or x.SpArDogType_ID = v_forspardogtype_id)
       and (v_base = 0 or x.SpBase_ID = v_base)
     order by x.ID
  loop
    v_proc := case a.AutoNachAP when 'aAutoNachCP_VG' then 'aAutoNachCP_VG' when 'aAutoNachCP_AN' then 'aAutoNachCP_An' end;
    continue when v_proc is null;
    v_res := core.CallRunAlgorithm(v_proc, jsonb_build_object(
      'v_reestr', v_reestr, 'v_spunpthreme_id', a.SpUNPThreme_ID, 'v_forardog_id', a.ID, 'v_forardogid', a.ID,
      'v_spunpstate_id', v_spunpstate_id, 'v_platoper_id', v_oper, 'v_user_id', v_user_id, 'v_realnach', v_realnach,
      'v_resstr', ''));
    v_alldogovors := v_alldogovors + 1;
    v_resstr := SetTextStr(v_resstr, v_res->>'v_resstr');
  end loop;
end
$$;
