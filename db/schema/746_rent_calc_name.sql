-- A payment register names the procedure that calculates its planned rent; one letter cannot hold a name.
alter table SpUNPReestr alter column ArCalcSum type varchar(128);
