-- The matchings the exchange is to report to the state payment system: one row per matching of an
-- accepted identifier of an accrual (live or archived), numbered in the order of the matchings'
-- keys, with the identifier's text, the sum in kopecks and the received payment's UIP. A filter of
-- 0 (or an empty GUID) takes any; the dates, the send flag and the extra parameter do not filter.
create function public.GISGMP_UIN_UIP(v_unachplat_id integer, v_spunpreestr_id integer, v_subj_id integer,
                                      v_arenda_id integer, v_begdat timestamp, v_enddat timestamp, v_spkbk_id integer,
                                      v_fornach_id integer, v_send integer, v_param text, v_guid text)
  returns table (ID bigint, UIN varchar, Summa bigint, UIP varchar)
  language sql stable
as $$
  with a as (
    select n.ID, n.SpUNPReestr_ID, n.Subj_ID, n.Arenda_ID, n.SpKBK_ID, n.SpUNPType_ID from UNachPlat n
    union all
    select d.ID, d.SpUNPReestr_ID, d.Subj_ID, d.Arenda_ID, d.SpKBK_ID, d.SpUNPType_ID from UIN_UNachPlat_Del d
     where not exists (select 1 from UNachPlat n where n.ID = d.ID))
  select row_number() over (order by m.ID), u.UIN, (round(m.Summa * 100))::bigint, coalesce(p.UIP, '')::varchar
    from UIN_UIP m
    join UIN u on u.ID = m.UIN_ID
    join UIN_log l on l.UIN_GUID = u.GUID
    join UINSpState s on s.ID = l.UINSpState_ID and s.UINSpMainState_ID = 3
    join a on a.ID = u.Key_ID
    join SpUNPType t on t.ID = a.SpUNPType_ID and t.SpMainNPType_ID in (1, 5)
    left join UIP p on p.ID = m.UIP_ID
   where coalesce(m.FromTrigger, 'N') <> 'Y' and coalesce(l.ExportSum, 0) >= 0
     and coalesce((select r.UINEnabled from SpUNPReestr r where r.ID = a.SpUNPReestr_ID), 'Y') = 'Y'
     and (coalesce(a.Arenda_ID, 0) = 0
          or coalesce((select b.UINEnabled from AllArendaTableView c join SpBase b on b.ID = c.SpBase_ID
                        where c.ID = a.Arenda_ID limit 1), 'Y') = 'Y')
     and (coalesce(v_unachplat_id, 0) = 0 or a.ID = v_unachplat_id)
     and (coalesce(v_spunpreestr_id, 0) = 0 or a.SpUNPReestr_ID = v_spunpreestr_id)
     and (coalesce(v_subj_id, 0) = 0 or a.Subj_ID = v_subj_id)
     and (coalesce(v_arenda_id, 0) = 0 or a.Arenda_ID = v_arenda_id)
     and (coalesce(v_spkbk_id, 0) = 0 or a.SpKBK_ID = v_spkbk_id)
     and (coalesce(v_fornach_id, 0) = 0 or t.ForNach_ID = v_fornach_id)
     and (coalesce(v_guid, '') = '' or u.GUID::text = lower(v_guid))
   order by m.ID
$$;
