-- The procedures of the capital-repair runs as the server calls them:
-- least bodies that take every parameter and hand back empty counters, sums and texts, until the
-- runs themselves are written. The fixation of a period writes and withdraws its operation row.

create function public.krautonach(
    v_krspreestr_id integer, v_krspsubj_id integer, v_forobj_id integer, v_spperiod_id integer, v_god integer,
    v_krplatoper_id integer, v_user_id integer, v_regim integer, v_realnach integer,
    inout v_allobj integer, inout v_allok integer, inout v_allwarn integer, inout v_allerr integer,
    inout v_allsum numeric, inout v_allobjsum integer, inout v_resstr varchar, inout v_warnstr varchar,
    inout v_errstr varchar, v_dofix integer)
  language plpgsql
as $$
begin
  v_allobj := 0; v_allok := 0; v_allwarn := 0; v_allerr := 0; v_allsum := 0; v_allobjsum := 0;
  v_resstr := ''; v_warnstr := ''; v_errstr := '';
end
$$;

create function public.krautonachpenjahrono(
    v_reestr integer, v_regim integer, v_forkrspsubjid integer, v_forobjid integer, v_rdat timestamp,
    v_krplatoper_id integer, v_user_id integer, v_realnach integer,
    inout v_allwork integer, inout v_allok integer, inout v_allwarn integer, inout v_allerr integer,
    inout v_allsubjsum numeric, inout v_allsum numeric, inout v_rdatsum numeric, inout v_resstr varchar,
    v_protocolsession_id integer, v_manualstartdat timestamp, v_spunpstate_id integer)
  language plpgsql
as $$
begin
  v_allwork := 0; v_allok := 0; v_allwarn := 0; v_allerr := 0;
  v_allsubjsum := 0; v_allsum := 0; v_rdatsum := 0; v_resstr := '';
end
$$;

create function public.krautoplatobj(
    v_krspreestr_id integer, v_krspsubj_id integer, v_forppjournalid integer, v_user_id integer, v_krplatoper_id integer,
    inout v_allwork integer, inout v_allplat integer, inout v_allsum numeric, inout v_allwarn integer,
    inout v_allerr integer, inout v_resstr varchar)
  language plpgsql
as $$
begin
  v_allwork := coalesce(v_allwork, 0); v_allplat := 0; v_allsum := 0; v_allwarn := 0; v_allerr := 0; v_resstr := '';
end
$$;

create function public.krautoreturnplat(
    v_krspreestr_id integer, v_forppjournalid integer, v_forsubjid integer, v_forobjid integer, v_userid integer,
    v_platoperid integer, inout v_allwork integer, inout v_allsum numeric, inout v_allwarn integer,
    inout v_allerr integer, inout v_resstr varchar)
  language plpgsql
as $$
begin
  v_allwork := coalesce(v_allwork, 0); v_allsum := 0; v_allwarn := 0; v_allerr := 0; v_resstr := '';
end
$$;

create function public.krautoincobj(
    v_krspreestr_id integer, v_krspsubj_id integer, v_krplatoper_id integer, inout v_allobj integer)
  language plpgsql
as $$
begin
  v_allobj := coalesce(v_allobj, 0);
end
$$;

create function public.krautodelobj(
    v_krspreestr_id integer, v_krspsubj_id integer, v_krplatoper_id integer, inout v_allobj integer)
  language plpgsql
as $$
begin
  v_allobj := coalesce(v_allobj, 0);
end
$$;

-- A fixation is one operation row over the period; its id comes back.
create function public.krstartfix(
    v_krspreestr_id integer, v_krspsubj_id integer, v_begdat timestamp, v_enddat timestamp, inout v_krfixoper_id integer)
  language plpgsql
as $$
begin
  v_krfixoper_id := gen.GetGenValue('krFixOper');
  insert into krFixOper (ID, DatOper, krSpReestr_ID, krSpSubj_ID, BegDat, EndDat, IsDel, LastAccess)
  values (v_krfixoper_id, localtimestamp, v_krspreestr_id, nullif(v_krspsubj_id, 0), v_begdat, v_enddat, 'N', now());
end
$$;

create function public.krotkatfix(v_krfixoper_id integer, v_deluser_id integer) returns void
  language plpgsql
as $$
begin
  update krFixOper set IsDel = 'Y', DelUser_ID = v_deluser_id, DelDat = localtimestamp, LastAccess = now()
   where ID = v_krfixoper_id and coalesce(IsDel, 'N') <> 'Y';
  if not found then
    raise exception 'Операция фиксации с кодом % не найдена', v_krfixoper_id;
  end if;
end
$$;

