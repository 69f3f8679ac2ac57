-- One live account or group per name, whatever the letter case: the administrators tell accounts
-- apart by name, and a second "Ivanov" beside "ivanov" could not be told from the first.
create unique index AdmUsers_Name_Live_uq on AdmUsers (lower(Name)) where IsDel <> 'Y';
