-- The general settings of the uploads to the state payment system: the treasury as a document source
-- and the constants the settings window writes (UINSettingsView reads them back).

create function core.SetGISGMPConst(v_workname varchar, v_val varchar, v_name varchar, v_prim varchar) returns void
  language plpgsql
as $$
declare
  v_id integer;
begin
  select c.ID into v_id from Const c where lower(c.WorkName) = lower(v_workname) order by c.ID limit 1;
  if v_id is null then
    -- the constants' ids are not drawn from a generator: the next after the largest
    lock table Const in share row exclusive mode;
    insert into Const (ID, SpConstType_ID, Name, WorkName, Val, Prim, LastAccess)
    values ((select coalesce(max(ID), 0) + 1 from Const), 13, v_name, v_workname, v_val, v_prim, now());
  else
    update Const set Val = v_val, LastAccess = now() where ID = v_id;
  end if;
end
$$;

-- The user argument is not used.
create function public.updUINSettings(v_userid integer, v_kaznachname varchar, v_kaznachcode varchar,
                                      v_startdat timestamp, v_isactive varchar, v_codeglavbuhadmdohod varchar,
                                      v_gisgmp_tofk varchar, v_gisgmp_foname varchar, v_gisgmp_lsvfo varchar,
                                      v_gisgmp_version_dialog varchar) returns void
  language plpgsql
as $$
declare
  v_ist integer;
begin
  select s.ID into v_ist from SpDocIst s where s.WorkName = 'Kaznach' order by s.ID limit 1;
  if v_ist is null then
    insert into SpDocIst (ID, Name, FullName, Code, WorkName, LastAccess)
    values (gen.GetGenValue('SpDocIst'), v_kaznachname, v_kaznachname, v_kaznachcode, 'Kaznach', now());
  else
    update SpDocIst set Name = v_kaznachname, Code = v_kaznachcode, LastAccess = now() where ID = v_ist;
  end if;
  perform core.SetGISGMPConst('GISGMP_StartDat', to_char(v_startdat, 'YYYYMMDD'),
    'Дата начислений, с которой происходит выгрузка в ГИС ГМП',
    'Дата начислений, с которой происходит выгрузка в ГИС ГМП, например "20140101"');
  perform core.SetGISGMPConst('GISGMP_Activ', v_isactive, 'Активирована ли подсистема взаимодействия с ГИС ГМП',
    'Y - активирована подсистема взаимодействия с ГИС ГМП, иначе - нет');
  perform core.SetGISGMPConst('CodeGlavBuhAdmDohod', v_codeglavbuhadmdohod,
    'Код главы по бюджетной классификации Российской Федерации главного администратора доходов федерального бюджета',
    'Константа используется при формировании УИН для ГИС ГМП');
  perform core.SetGISGMPConst('GISGMP_TOFK', v_gisgmp_tofk,
    'Территориальный орган федерального казначейства, в котором открыт лицевой счет Получателю или Финансовому органу',
    'Указывается 4 цифры, константа используется при формировании УИН для ГИС ГМП');
  perform core.SetGISGMPConst('GISGMP_FOName', v_gisgmp_foname, 'Наименование финансового органа',
    'Константа используется при формировании УИН для ГИС ГМП');
  perform core.SetGISGMPConst('GISGMP_LSvFO', v_gisgmp_lsvfo, 'Номер лицевого счета Получателя в Финансовом органе',
    'Константа используется при формировании УИН для ГИС ГМП');
  perform core.SetGISGMPConst('GISGMP_Version_Dialog', v_gisgmp_version_dialog,
    'Версия взаимодействия подсистемы ГИС ГМП со СМЭВ-Диалог',
    'Версия взаимодействия подсистемы ГИС ГМП со СМЭВ-Диалог, 0 - без использования СМЭВ-Диалог, 1 - с использованием');
end
$$;
