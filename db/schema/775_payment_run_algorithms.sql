-- A payment register names the procedures of its automatic runs; one letter cannot hold a name. A new
-- register runs the system's own algorithms until an administrator names others.
alter table SpUNPReestr alter column AutoCalcAP type varchar(128),
                        alter column AutoNachPenja type varchar(128),
                        alter column AutoNachSaldo type varchar(128),
                        alter column AutoPlatDog type varchar(128),
                        alter column AutoPlatSubj type varchar(128),
                        alter column AutoReturnPlat type varchar(128);
alter table SpUNPReestr alter column AutoCalcAP set default 'LAutoCalcAP',
                        alter column AutoNachPenja set default 'LAutoNachPenjaHrono',
                        alter column AutoNachSaldo set default 'LAutoNachSaldo',
                        alter column AutoPlatDog set default 'LAutoPlatDog',
                        alter column AutoPlatSubj set default 'LAutoPlatSubj',
                        alter column AutoReturnPlat set default 'LAutoReturnPlat';
