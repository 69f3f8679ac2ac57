-- What the server runs after the deltas of a save: the protocol of a payment operation, the
-- dispatch of a payment import to its register's procedure, and the checks of a saved lease
-- contract (objects held by another contract in an overlapping period; rented above total area).

-- The protocol of a payment operation's documents. Nothing is kept of it yet: the call only has to
-- succeed for the save to stand.
create function public.GenPPJournalProtocol(v_platoper_id integer) returns void
  language plpgsql
as $$
begin
  if v_platoper_id is null then
    raise exception 'GenPPJournalProtocol: no operation';
  end if;
end $$;

-- The post-import step of a payment register: the procedure named in the register's AutoImportPlat
-- is run with (register, operation, protocol id, protocol count, result text); check code 1 on
-- success. A register without one, or a procedure that fails, fails the import. Nothing of it is
-- compiled to machine code, as in the system's own step: a file's documents cost more to compile for
-- than to run.
create function public.UAutoImportPlat(v_reestr integer, v_platoper_id integer, inout v_uarprotocol_id integer,
  inout v_uarprotocol_poolcount integer, inout v_checkcode integer, inout v_resstr text)
  language plpgsql
  set jit = off
as $$
declare
  proc text;
begin
  v_checkcode := 0;
  select nullif(trim(r.AutoImportPlat), '') into proc from SpUNPReestr r where r.ID = v_reestr;
  if proc is null then
    raise exception 'Ошибка! Не найден алгоритм выполнения импорта платежей для данного журнала. Обратитесь к администратору системы для настройки блока платежей\начислений для данного типа объектов';
  end if;
  if to_regproc('public.' || quote_ident(lower(proc))) is null then
    raise exception 'Ошибка! Ошибка выполнения автоматической операции. Обратитесь к администратору (процедура для распределения платежей на договоры не найдена)';
  end if;
  -- only the system's own step takes the save's documents from where they wait
  if lower(proc) <> 'lautoimportplat' then
    perform core.ImportFlushStaged();
  end if;
  begin
    execute format('select * from public.%I($1, $2, $3, $4, $5)', lower(proc))
      into v_uarprotocol_id, v_uarprotocol_poolcount, v_resstr
      using v_reestr, v_platoper_id, coalesce(v_uarprotocol_id, 0), coalesce(v_uarprotocol_poolcount, 0), coalesce(v_resstr, '');
  exception when others then
    raise exception 'Ошибка! Ошибка выполнения автоматической операции. Обратитесь к администратору';
  end;
  -- the documents the import deferred are posted as the step left them
  perform core.PpPostDeferred();
  v_checkcode := 1;
end $$;

-- The contracts other than the lease ArID and its agreements that hold one of its objects in a
-- period overlapping its own; an open end reads as the planned end, then as no end at all.
create function public.CheckArDogObjects(v_arid integer)
  returns table (Ar_ID integer, DogNum varchar, DogDat timestamp, BegDat timestamp, EndDat timestamp,
    PlanEndDat timestamp, Ap_ID integer, NKar varchar, Ap_Name varchar, Gorod varchar, Rai varchar, Street varchar,
    Dom varchar, kv varchar, Litera varchar, Korpus varchar, AdrOther varchar)
  language sql stable
as $$
  with me as (
    select a.ID, coalesce(a.Main_ID, a.ID) as Main_ID, coalesce(a.BegDat, timestamp '1900-01-01') as B,
           coalesce(a.EndDat, a.PlanEndDat, timestamp '2079-01-01') as E
      from Arenda a where a.ID = v_arid)
  select o.ID, o.DogNum, o.DogDat, o.BegDat, o.EndDat, o.PlanEndDat, ap.ID, ap.NKar, ap.Name,
         ad.Gorod, ad.Rai, ad.Street, ad.Dom, ad.Kv, ad.Litera, ad.Korpus, ad.AdrOther
    from me
    join ArObj mo on mo.Key_ID = me.ID and coalesce(mo.IsDel, 'N') <> 'Y'
    join ArObj so on so.Obj_ID = mo.Obj_ID and so.Key_ID <> me.ID and coalesce(so.IsDel, 'N') <> 'Y'
    join Arenda o on o.ID = so.Key_ID
    left join Appart ap on ap.ID = mo.Obj_ID
    left join lateral (select * from Adr x where x.Key_ID = mo.Obj_ID and x.SpAdrType_ID = 0
                        and coalesce(x.IsDel, 'N') <> 'Y' order by x.ID limit 1) ad on true
   where coalesce(o.Main_ID, o.ID) <> me.Main_ID
     and coalesce(o.BegDat, timestamp '1900-01-01') <= me.E
     and coalesce(o.EndDat, o.PlanEndDat, timestamp '2079-01-01') >= me.B
   order by o.ID, ap.ID
$$;

-- The rented area of a lease's (or land lease's) objects against their total area: for each object
-- of the contract (its rows and those of its other versions) and each date a rented row of that object
-- begins, the area all live rows of live contracts rent on that date against the object's total area on
-- it (coefficient 1 of Koef, of LKoef for land). The first date that rents more than the total comes
-- back; an object whose total is not known is not checked.
create function core.RentedAreaExcess(v_arid integer, v_land boolean)
  returns table (Dat timestamp, ArObj_ID integer, Obj_ID integer, LS numeric, LArAllS numeric)
  language sql stable
as $$
  with me as (
    select a.ID, coalesce(a.Main_ID, a.ID) as Main_ID from AllArendaTableView a where a.ID = v_arid),
  rented as (
    select o.ID, o.Obj_ID, coalesce(a.Main_ID, a.ID) as Main_ID, coalesce(o.S, 0) as S,
           coalesce(o.BegDat, a.BegDat, timestamp '1900-01-01') as B,
           coalesce(o.EndDat, a.EndDat, a.PlanEndDat, timestamp '2079-01-01') as E
      from ArObj o
      join AllArendaTableView a on a.ID = o.Key_ID
     where coalesce(o.IsDel, 'N') <> 'Y' and coalesce(a.IsDel, 'N') <> 'Y'),
  checks as (
    select m.ID as ArObj_ID, m.Obj_ID, r.B as Dat
      from rented m
      join me on me.Main_ID = m.Main_ID
      join rented r on r.Obj_ID = m.Obj_ID
     where r.B <= m.E and r.B >= m.B),
  totals as (
    select c.*, (select sum(r.S) from rented r where r.Obj_ID = c.Obj_ID and r.B <= c.Dat and r.E >= c.Dat) as LArAllS,
           case when v_land then
             (select k.Val from LKoef k where k.Key_ID = c.Obj_ID and k.SpKoef_ID = 1 and k.Arenda_ID is null
                 and k.ArObj_ID is null and coalesce(k.IsDel, 'N') <> 'Y'
                 and coalesce(k.BegDat, timestamp '1900-01-01') <= c.Dat and coalesce(k.EndDat, timestamp '2079-01-01') >= c.Dat
               order by k.ID desc limit 1)
           else
             (select k.Val from Koef k where k.Key_ID = c.Obj_ID and k.SpKoef_ID = 1 and k.Arenda_ID is null
                 and k.ArObj_ID is null and coalesce(k.IsDel, 'N') <> 'Y'
                 and coalesce(k.BegDat, timestamp '1900-01-01') <= c.Dat and coalesce(k.EndDat, timestamp '2079-01-01') >= c.Dat
               order by k.ID desc limit 1)
           end as LS
      from checks c)
  select t.Dat, t.ArObj_ID, t.Obj_ID, t.LS, t.LArAllS from totals t
   where t.LS is not null and t.LArAllS > t.LS
   order by t.Dat, t.ArObj_ID
   limit 1
$$;

create function public.CheckArObjS(v_arid integer, inout v_dat timestamp, inout v_arobj_id integer, inout v_obj_id integer,
  inout v_ls numeric, inout v_laralls numeric)
  language plpgsql
as $$
begin
  v_arobj_id := 0;
  select x.Dat, x.ArObj_ID, x.Obj_ID, x.LS, x.LArAllS into v_dat, v_arobj_id, v_obj_id, v_ls, v_laralls
    from core.RentedAreaExcess(v_arid, false) x;
  v_arobj_id := coalesce(v_arobj_id, 0);
end $$;

create function public.CheckLArDogObjects(v_arid integer, inout v_dat timestamp, inout v_arobj_id integer,
  inout v_obj_id integer, inout v_ls numeric, inout v_laralls numeric)
  language plpgsql
as $$
begin
  v_arobj_id := 0;
  select x.Dat, x.ArObj_ID, x.Obj_ID, x.LS, x.LArAllS into v_dat, v_arobj_id, v_obj_id, v_ls, v_laralls
    from core.RentedAreaExcess(v_arid, true) x;
  v_arobj_id := coalesce(v_arobj_id, 0);
end $$;
