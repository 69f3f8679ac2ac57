-- The due reminders of the land-control stages for one user on the database's current date: per
-- unfinished stage of an unfinished inspection, the rule of its kind "after the start" with the
-- largest day reached and the rule "before the end" with the smallest day reached, among the rules
-- that name the user as a recipient, unless the user has read that reminder already.
create function public.zkUserEtapReminders(v_userid integer, v_afterbegdat integer, v_beforeenddat integer)
returns table (ID bigint, CardID integer, EtapID integer, EtapBegDat timestamp, EtapRequiredEndDat timestamp,
               Message varchar(8000), EtapName varchar(256), ReminderDay integer, SpReminderID integer,
               ReminderConditionType integer)
language sql stable
as $$
  with stages as (
    select m.ID as CardID, e.ID as EtapID, coalesce(e.BegDat, m.BegDat) as S, k.TermExecution, k.Name as EtapName,
           e.zkSpEtap_ID, e.Executor_ID, m.Kurator_ID, m.Inspector_ID
      from zkEtap e
      join zkMain m on m.ID = e.zkMain_ID
      left join zkSpEtap k on k.ID = e.zkSpEtap_ID
     where m.EndDat is null and e.zkSpEtapResult_ID is null and coalesce(e.BegDat, m.BegDat) is not null
  ),
  rules as (
    select s.*, r.ID as RuleID, r.Day, r.ReminderConditionType, r.Message as RuleText
      from stages s
      join zkSpEtapReminder r on r.zkSpEtap_ID = s.zkSpEtap_ID and coalesce(r.IsDel, 'N') <> 'Y'
     where (r.RecipientIsExecutor and s.Executor_ID = v_userid)
        or (r.RecipientIsCurator and s.Kurator_ID = v_userid)
        or (r.RecipientIsInspector and s.Inspector_ID = v_userid)
        or (r.RecipientIsUsersList
            and exists (select 1 from zkSpEtapReminderRUL u where u.zkSpEtapReminder_ID = r.ID and u.AdmUsers_ID = v_userid))
  ),
  picked as (
    (select distinct on (EtapID) * from rules
      where ReminderConditionType = v_afterbegdat and GetTekDate() >= cast(S as date) + Day
      order by EtapID, Day desc, RuleID)
    union all
    (select distinct on (EtapID) * from rules
      -- a stage without a term of execution is never due before its end
      where ReminderConditionType = v_beforeenddat and TermExecution > 0
        and GetTekDate() >= cast(S as date) + TermExecution - Day
      order by EtapID, Day, RuleID)
  )
  select row_number() over (order by p.CardID, p.EtapID, p.ReminderConditionType),
         p.CardID, p.EtapID, p.S,
         case when p.TermExecution > 0 then p.S + p.TermExecution * interval '1 day' end,
         cast(replace(replace(
           case when trim(coalesce(p.RuleText, '')) <> '' then p.RuleText
                when p.ReminderConditionType = v_afterbegdat then 'Этап [Наименование этапа] не завершен!'
                else 'До завершения этапа [Наименование этапа] осталось [Срок до завершения] дн.!' end,
           '[Наименование этапа]', '"' || coalesce(p.EtapName, '') || '"'),
           '[Срок до завершения]',
           cast(case when p.TermExecution > 0 then (cast(p.S as date) + p.TermExecution) - GetTekDate() else 0 end as varchar))
           as varchar(8000)),
         cast(p.EtapName as varchar(256)), p.Day, p.RuleID, p.ReminderConditionType
    from picked p
   where not exists (select 1 from zkUserEtapReminderRead d
                      where d.AdmUsers_ID = v_userid and d.zkEtap_ID = p.EtapID and d.zkSpEtapReminder_ID = p.RuleID)
$$;
