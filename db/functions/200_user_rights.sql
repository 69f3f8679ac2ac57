-- Whether a user may do something: a live grant of the user (own or through a group) whose right
-- matches every coordinate asked for, and no personal denial of that right, base and record. A
-- coordinate below 0, or an empty table name, matches any value; a null one matches nothing.

-- The common core of the function and the procedure, which differ in how they read IsDeny and the
-- table names (see below). A register that takes its rights from a main type is checked as that type.
create function core.AdmUserHasGrant(v_admuser_id integer, v_spbase_id integer, v_spreestr_id integer,
                                     v_spmainoper_id integer, v_spstate_id integer, v_spoper_id integer,
                                     v_tablename text, v_sptablename text, v_sp_id integer,
                                     v_ignorecase boolean, v_strictdeny boolean) returns boolean
  language plpgsql stable
as $$
declare
  v_main integer;
begin
  if v_spreestr_id <> 0 then
    select t.AdmMainType_ID into v_main from AdmSpType t where t.ID = v_spreestr_id;
    if v_main is not null then
      v_spreestr_id := v_main;
    end if;
  end if;
  return exists (
    select 1
      from AdmUserRightsView r
      join AdmSpUserRights c on c.ID = r.AdmSpUserRight_ID
     where r.AdmUser_ID = v_admuser_id
       and case when v_strictdeny then coalesce(r.IsDeny, 'N') = 'N' else coalesce(r.IsDeny, 'N') <> 'Y' end
       and (v_spbase_id < 0 or r.SpBase_ID = v_spbase_id)
       and (v_sp_id < 0 or r.Sp_ID = v_sp_id)
       and (v_spreestr_id < 0 or c.SpReestr_ID = v_spreestr_id)
       and (v_spmainoper_id < 0 or c.AdmSpMainOper_ID = v_spmainoper_id)
       and (v_spstate_id < 0 or c.SpState_ID = v_spstate_id)
       and (v_spoper_id < 0 or c.AdmSpOper_ID = v_spoper_id)
       and (v_tablename = ''
            or case when v_ignorecase then lower(c.TableName) = lower(v_tablename) else c.TableName = v_tablename end)
       and (v_sptablename = ''
            or case when v_ignorecase then lower(c.SpTableName) = lower(v_sptablename) else c.SpTableName = v_sptablename end)
       and not exists (
             select 1
               from AdmUserRightsView d
              where d.AdmUser_ID = r.AdmUser_ID
                and d.AdmSpUserRight_ID = r.AdmSpUserRight_ID
                and d.SpBase_ID = r.SpBase_ID
                and d.Sp_ID = r.Sp_ID
                and d.FromGroup = 'N'
                and d.IsDeny = 'Y'));
end
$$;

create function core.AdmIsGrandAdmin(v_admuser_id integer) returns boolean
  language sql stable
  as $$ select exists (select 1 from AdmUsers u where u.ID = v_admuser_id and u.IsGrandAdmin = 'Y') $$;

-- Called inside query texts and stored functions. The grand administrator's flag allows without a
-- grant (no account is allowed by its number); table names match without regard to case.
create function public.AdmUserCanMain(v_admuser_id integer, v_spbase_id integer, v_spreestr_id integer,
                                      v_spmainoper_id integer, v_spstate_id integer, v_spoper_id integer,
                                      v_tablename text, v_sptablename text, v_sp_id integer) returns integer
  language sql stable
as $$
  select case
           when core.AdmIsGrandAdmin(v_admuser_id) then 1
           when core.AdmUserHasGrant(v_admuser_id, v_spbase_id, v_spreestr_id, v_spmainoper_id, v_spstate_id,
                                     v_spoper_id, v_tablename, v_sptablename, v_sp_id, true, false) then 1
           else 0
         end
$$;

-- The procedure the server runs for the client's question. Only the grand administrator's flag
-- allows without a grant; a grant counts when IsDeny is 'N' (or missing); table names match as written.
create function public.AdmUserCanMainProc(v_admuser_id integer, v_spbase_id integer, v_spreestr_id integer,
                                          v_spmainoper_id integer, v_spstate_id integer, v_spoper_id integer,
                                          v_tablename text, v_sptablename text, v_sp_id integer,
                                          inout v_result integer) returns integer
  language plpgsql stable
as $$
begin
  v_result := case
                when core.AdmIsGrandAdmin(v_admuser_id) then 1
                when core.AdmUserHasGrant(v_admuser_id, v_spbase_id, v_spreestr_id, v_spmainoper_id, v_spstate_id,
                                          v_spoper_id, v_tablename, v_sptablename, v_sp_id, false, true) then 1
                else 0
              end;
end
$$;

-- Whether a user sees the rows of every register in the lists: a grand administrator does, without
-- asking each register.
create function core.AdmSeesAllReestrs(v_admuser_id integer) returns boolean
  language sql stable
  as $$ select core.AdmIsGrandAdmin(v_admuser_id) $$;

-- The registers whose rows a user may see in a list, each with the base of its rows the right holds
-- for (-1: any base), asked as the client asks a register's right to view: a register of the
-- configuration not deleted; a register of objects, land, subjects, contracts or cards (query kinds
-- 1-9, 14, 26, 30; a card type without a query kind counts as 26) per base in use, any base when the
-- right holds in every one; any other register
-- in base 0. The queue's registers take the rights of register 41, the land control's those of 93;
-- the operation journals 241, 91 and 92 are open to everyone.
create function core.AdmViewableReestrs(v_admuser_id integer) returns table (SpReestr_ID integer, SpBase_ID integer)
  language sql stable
as $$
  with reestr as (
         select t.ID,
                case t.cfgSpQueryName_ID when 12 then 41 when 13 then 93 else t.ID end as Asked,
                coalesce(t.cfgSpQueryName_ID between 1 and 9 or t.cfgSpQueryName_ID in (14, 26, 30)
                         or (t.cfgSpQueryName_ID is null and t.cfgSpTableName_ID = 6), false) as BaseBound
           from cfg.SpType t
          where coalesce(t.IsDel, 'N') <> 'Y'),
       bases as (select b.ID from SpBase b where coalesce(b.UseBase, 'N') = 'Y'),
       allowed as (
         select r.ID, b.ID as Base
           from reestr r join bases b on r.BaseBound
          where core.AdmUserHasGrant(v_admuser_id, b.ID, r.Asked, -1, -1, -1, '', '', -1, false, true))
  select r.ID, -1
    from reestr r
   where r.ID in (241, 91, 92)
      or (not r.BaseBound and core.AdmUserHasGrant(v_admuser_id, 0, r.Asked, -1, -1, -1, '', '', -1, false, true))
      or (r.BaseBound and exists (select 1 from bases)
          and not exists (select 1 from bases b
                           where not exists (select 1 from allowed a where a.ID = r.ID and a.Base = b.ID)))
  union
  select a.ID, a.Base from allowed a
$$;

-- The payment registers whose documents a user may see in the payment journals: those not deleted
-- that the user may view as a payment journal (main operation 1, table "ppJournal"), as the client
-- asks a payment register's right.
create function core.AdmViewableUNPReestrs(v_admuser_id integer) returns table (SpUNPReestr_ID integer)
  language sql stable
as $$
  select r.ID
    from SpUNPReestr r
   where coalesce(r.IsDel, 'N') <> 'Y'
     and (core.AdmSeesAllReestrs(v_admuser_id)
          or core.AdmUserHasGrant(v_admuser_id, -1, r.ID, 1, -1, -1, 'ppJournal', '', -1, false, true))
$$;

-- Whether a user may do an operation on a record of a register, asked as a card asks it: a register
-- of the queue takes the rights of 41, of the land control those of 93; the operation journals are
-- open to everyone; the base is the record's for a register whose records belong to a base (the
-- user's own when the record names none), 0 for any other. A special operation (a state change, a
-- subordinate record) is asked without a main operation.
create function core.AdmReestrOperAllowed(v_admuser_id integer, v_spbase_id integer, v_spreestr_id integer,
                                          v_spmainoper_id integer, v_spstate_id integer, v_spoper_id integer)
  returns boolean
  language sql stable
as $$
  with t as (
    select coalesce(t.cfgSpQueryName_ID between 1 and 9 or t.cfgSpQueryName_ID in (14, 26, 30)
                    or (t.cfgSpQueryName_ID is null and t.cfgSpTableName_ID = 6), false) as BaseBound,
           case t.cfgSpQueryName_ID when 12 then 41 when 13 then 93 else v_spreestr_id end as Asked
      from (select 1) x left join cfg.SpType t on t.ID = v_spreestr_id)
  select coalesce(v_spreestr_id in (241, 91, 92), false)
      or core.AdmIsGrandAdmin(v_admuser_id)
      or (v_spreestr_id is not null and core.AdmUserHasGrant(v_admuser_id,
                              case when t.BaseBound
                                   then coalesce(v_spbase_id, (select u.SpBase_ID from AdmUsers u where u.ID = v_admuser_id), -1)
                                   else 0 end,
                              coalesce(t.Asked, v_spreestr_id),
                              case when coalesce(v_spoper_id, -1) >= 0 then -1 else coalesce(v_spmainoper_id, -1) end,
                              coalesce(v_spstate_id, -1), coalesce(v_spoper_id, -1), '', '', -1, false, true))
    from t
$$;
