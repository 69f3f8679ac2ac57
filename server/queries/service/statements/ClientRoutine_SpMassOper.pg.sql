select 1 from SpMassOper
where lower(regexp_replace(trim(ProcName), '^(dbo|public)\.', '', 'i')) = lower(:Name)
limit 1
