-- The nodes of a register-tree configuration with the flag given as a number, as the texts written
-- for the other database pass it (cfg.SpMenuTableFunc of db/functions/800_register_tree.sql).
create function cfg.SpMenuTableFunc(v_group integer, v_flag integer)
returns table (ID integer, Main_ID integer, Parent_ID integer, OrderBy integer, Description varchar,
  IsFolder boolean, IsGroup boolean, MenuName varchar, MenuNameHint varchar, CaptionSpisFrm varchar,
  CaptionCardFrm varchar, FilterSQL varchar, FilterStr varchar, FilterDescription varchar, IsDel char(1),
  IsVirtual char(1), WorkName varchar, LastAccess timestamp, ImmediateOpen boolean, InitMassOper boolean,
  SpSloi_ID integer, admSQL text, admStr text, FullFilterSQL text, SpQueryName_ID integer, SpTableName_ID integer)
language plpgsql stable as $$
begin
  return query select * from cfg.SpMenuTableFunc(v_group, v_flag <> 0);
end
$$;
