-- Rates of land leases on a date, and the accrued and paid totals of contracts.

-- A dated value is valid from BegDat to EndDat inclusive; an empty bound is open.
create function core.OnDat(v_dat timestamp, v_beg timestamp, v_end timestamp) returns boolean
  language sql immutable
  as $$ select v_dat between coalesce(v_beg, timestamp '1900-01-01') and coalesce(v_end, timestamp '2079-01-01') $$;

-- Of a matrix value (by zone and purpose) and a linear value (by purpose alone), the one the constant
-- LZonaNaznK_Priority puts first: 'Y' the matrix, otherwise the linear value; the other when it is
-- missing.
create function core.ZonaRate(v_matrix numeric, v_linear numeric) returns numeric
  language sql stable
as $$
  select case when coalesce(GetConst('LZonaNaznK_Priority', 'N'), 'N') = 'Y' then coalesce(v_matrix, v_linear)
              else coalesce(v_linear, v_matrix) end
$$;

create function public.LGetKvartalNaznVal(v_spkvartal_id integer, v_splknazn_id integer, v_dat timestamp)
  returns numeric
  language sql stable
as $$
  select k.Val from SpKvartalNazn n join SpKvartalNaznK k on k.Sp_ID = n.ID
   where n.SpKvartal_ID = v_spkvartal_id and n.SpLKNazn_ID = v_splknazn_id and core.OnDat(v_dat, k.BegDat, k.EndDat)
   order by k.BegDat desc nulls last, k.ID desc
   limit 1
$$;

create function public.LGetZonaNaznVal(v_spzona_id integer, v_splznazn_id integer, v_dat timestamp) returns numeric
  language sql stable
as $$
  select core.ZonaRate(
    (select m.Val from SpZonaNaznK m
      where m.SpZona_ID = v_spzona_id and m.SpLZNazn_ID = v_splznazn_id and core.OnDat(v_dat, m.BegDat, m.EndDat)
      order by m.BegDat desc nulls last, m.ID desc limit 1),
    (select k.Val from SpLZNaznK k
      where k.Sp_ID = v_splznazn_id and core.OnDat(v_dat, k.BegDat, k.EndDat)
      order by k.BegDat desc nulls last, k.ID desc limit 1))
$$;

create function public.LGetZonaNaznNlgVal(v_spzona_id integer, v_splznaznnlg_id integer, v_dat timestamp)
  returns numeric
  language sql stable
as $$
  select core.ZonaRate(
    (select m.Val from SpZonaNaznNlgK m
      where m.SpZona_ID = v_spzona_id and m.SpLZNaznNlg_ID = v_splznaznnlg_id and core.OnDat(v_dat, m.BegDat, m.EndDat)
      order by m.BegDat desc nulls last, m.ID desc limit 1),
    (select k.Val from SpLZNaznNlgK k
      where k.Sp_ID = v_splznaznnlg_id and core.OnDat(v_dat, k.BegDat, k.EndDat)
      order by k.BegDat desc nulls last, k.ID desc limit 1))
$$;

create function public.LGetZonaNazn1Val(v_spzona_id integer, v_splznazn1_id integer, v_dat timestamp) returns numeric
  language sql stable
as $$
  select core.ZonaRate(
    (select m.Val from SpZonaNazn1K m
      where m.SpZona_ID = v_spzona_id and m.SpLZNazn1_ID = v_splznazn1_id and core.OnDat(v_dat, m.BegDat, m.EndDat)
      order by m.BegDat desc nulls last, m.ID desc limit 1),
    (select k.Val from SpLZNazn1K k
      where k.Sp_ID = v_splznazn1_id and core.OnDat(v_dat, k.BegDat, k.EndDat)
      order by k.BegDat desc nulls last, k.ID desc limit 1))
$$;

-- Accrued (main kind 5, type 12 aside) and paid (main kind 2, not for type 12) sums of the accepted
-- rows of a register in a period; contract and subject 0 stand for every one.
create function public.LGetCalcInfoSum(v_unpreestr integer, v_ardogid integer, v_subjid integer, v_begdat timestamp,
                                       v_enddat timestamp, inout v_nachsum numeric, inout v_platsum numeric)
  language sql stable
as $$
  select coalesce(sum(u.Summa) filter (where t.SpMainNPType_ID = 5 and t.ID <> 12), 0),
         coalesce(sum(u.Summa) filter (where t.SpMainNPType_ID = 2 and t.ForNach_ID is distinct from 12), 0)
    from UNachPlat u join SpUNPType t on t.ID = u.SpUNPType_ID
   where u.SpUNPReestr_ID = v_unpreestr and u.SpUNPState_ID = 2
     and u.Dat between coalesce(v_begdat, timestamp '1900-01-01') and coalesce(v_enddat, timestamp '2079-01-01')
     and (v_ardogid = 0 or u.Arenda_ID = v_ardogid)
     and (v_subjid = 0 or u.Subj_ID = v_subjid)
$$;

-- The check code a rent calculation leaves when it ran to its end; the server expects the same value.
create function core.CalcCheckCodeSuccess() returns integer
  language sql immutable
  as 'select 1';
