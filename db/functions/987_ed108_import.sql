-- The registers of combined treasury payments stored by an import (files of type ED108) read into
-- their lines. A file is XML: every element with a NOM_LINE attribute is one line of a register,
-- and each column is the attribute of that name on the line or, failing that, on its nearest
-- enclosing element (so the combined payment's number, date, sum and codes sit once on the element
-- around its lines). Dates are yyyy-mm-dd or dd.mm.yyyy, sums whole kopecks.

create function core.ED108Date(v_text text) returns timestamp
  language plpgsql immutable
as $$
begin
  v_text := nullif(trim(v_text), '');
  if v_text is null then
    return null;
  elsif v_text ~ '^\d{4}-\d{2}-\d{2}' then
    return left(v_text, 10)::timestamp;
  elsif v_text ~ '^\d{2}\.\d{2}\.\d{4}$' then
    return to_timestamp(v_text, 'DD.MM.YYYY')::timestamp;
  end if;
  raise exception 'Некорректная дата "%" в реестре ED108', v_text;
end
$$;

create function core.ED108Sum(v_text text) returns bigint
  language plpgsql immutable
as $$
begin
  v_text := nullif(trim(v_text), '');
  if v_text is null then
    return null;
  elsif v_text !~ '^-?\d{1,18}$' then
    raise exception 'Некорректная сумма "%" в реестре ED108 (ожидается целое число копеек)', v_text;
  end if;
  return v_text::bigint;
end
$$;

create function public.UppJournal_Import_ED108(v_uplatoper_id integer, v_user_id integer) returns void
  language plpgsql
as $$
declare
  f record;
  v_doc xml;
  v_count integer;
  v_col text;
  v_vals jsonb;
  v_text text;
  v_cols constant text[] := array['GUID_FK', 'NOM_EL_MES', 'DATE_EL_MES', 'ID_EL_MES', 'NOM_PP', 'DATE_PP', 'SUM_PP',
    'INN_PLAT_PP', 'KPP_PLAT_PP', 'KBK', 'OKATO', 'PURPOSE_PP', 'INN_RCV_PP', 'KPP_RCV_PP', 'ID_KO', 'KOD_TOFK', 'FIO_ISP',
    'TEL_ISP', 'NOM_LINE', 'DATE_PAY_DOC', 'DATE_REESTR_PP', 'SUM_REESTR_PP', 'ID_OPER', 'PAYMENT_ID', 'ID_PLAT', 'INN_PLAT',
    'FIO_PLAT', 'ADRESS_PLAT', 'NOM_LS_PLAT', 'NAME_PLAT', 'INN_RCV', 'NOM_LS_RCV', 'NAME_RCV', 'PURPOSE', 'PAYSTATUS',
    'OSNPLAT', 'NAL_PER', 'NUM_DOK', 'TYPE_PL', 'TRANSAC_INFO', 'DATE_DOK'];
begin
  -- the save's documents go to the journal first: the registers' lines are matched against them
  perform core.ImportFlushStaged();
  for f in select t.ID, t.Name, t.Body from UPlatOperFilesTmp t
            where t.UPlatOper_ID = v_uplatoper_id and upper(trim(t.Type)) = 'ED108' order by t.ID loop
    begin
      v_doc := xmlparse(document convert_from(f.Body, 'UTF8'));
    exception when others then
      raise exception 'Файл "%" не является реестром ED108: %', f.Name, sqlerrm;
    end;
    v_count := (xpath('count(//*[@NOM_LINE])', v_doc))[1]::text::numeric::integer;
    for i in 1 .. v_count loop
      v_vals := '{}';
      foreach v_col in array v_cols loop
        v_text := (xpath(format('string((//*[@NOM_LINE])[%s]/ancestor-or-self::*[@%s][1]/@%s)', i, v_col, v_col), v_doc))[1]::text;
        v_vals := v_vals || jsonb_build_object(v_col, nullif(v_text, ''));
      end loop;
      insert into UppJournal_ED108 (ID, UPlatOper_ID, User_ID, GUID_FK, NOM_EL_MES, DATE_EL_MES, ID_EL_MES, NOM_PP, DATE_PP,
        SUM_PP, INN_PLAT_PP, KPP_PLAT_PP, KBK, OKATO, PURPOSE_PP, INN_RCV_PP, KPP_RCV_PP, ID_KO, KOD_TOFK, FIO_ISP, TEL_ISP,
        NOM_LINE, DATE_PAY_DOC, DATE_REESTR_PP, SUM_REESTR_PP, ID_OPER, PAYMENT_ID, ID_PLAT, INN_PLAT, FIO_PLAT, ADRESS_PLAT,
        NOM_LS_PLAT, NAME_PLAT, INN_RCV, NOM_LS_RCV, NAME_RCV, PURPOSE, PAYSTATUS, OSNPLAT, NAL_PER, NUM_DOK, TYPE_PL,
        TRANSAC_INFO, DATE_DOK)
      values (gen.GetGenValue('UppJournal_ED108'), v_uplatoper_id, v_user_id, v_vals->>'GUID_FK', v_vals->>'NOM_EL_MES',
        core.ED108Date(v_vals->>'DATE_EL_MES'), v_vals->>'ID_EL_MES', v_vals->>'NOM_PP', core.ED108Date(v_vals->>'DATE_PP'),
        core.ED108Sum(v_vals->>'SUM_PP'), v_vals->>'INN_PLAT_PP', v_vals->>'KPP_PLAT_PP', v_vals->>'KBK', v_vals->>'OKATO',
        v_vals->>'PURPOSE_PP', v_vals->>'INN_RCV_PP', v_vals->>'KPP_RCV_PP', v_vals->>'ID_KO', v_vals->>'KOD_TOFK',
        v_vals->>'FIO_ISP', v_vals->>'TEL_ISP', v_vals->>'NOM_LINE', core.ED108Date(v_vals->>'DATE_PAY_DOC'),
        core.ED108Date(v_vals->>'DATE_REESTR_PP'), core.ED108Sum(v_vals->>'SUM_REESTR_PP'), v_vals->>'ID_OPER',
        v_vals->>'PAYMENT_ID', v_vals->>'ID_PLAT', v_vals->>'INN_PLAT', v_vals->>'FIO_PLAT', v_vals->>'ADRESS_PLAT',
        v_vals->>'NOM_LS_PLAT', v_vals->>'NAME_PLAT', v_vals->>'INN_RCV', v_vals->>'NOM_LS_RCV', v_vals->>'NAME_RCV',
        v_vals->>'PURPOSE', v_vals->>'PAYSTATUS', v_vals->>'OSNPLAT', v_vals->>'NAL_PER', v_vals->>'NUM_DOK',
        v_vals->>'TYPE_PL', v_vals->>'TRANSAC_INFO', core.ED108Date(v_vals->>'DATE_DOK'));
    end loop;
    if v_count = 0 then
      raise exception 'В файле "%" нет строк реестра ED108', f.Name;
    end if;
  end loop;
end
$$;
