-- A payment register names the procedure of its post-import step; one letter cannot hold a name.
alter table SpUNPReestr alter column AutoImportPlat type varchar(128);
