select 1 from AdmUsers where lower(Name) = lower(:Name) and IsDel <> 'Y' and ID is distinct from :ID
