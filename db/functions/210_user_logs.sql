-- The connection protocol AdmUserLogs: one row per log-in attempt, closed when the user leaves.

-- Opens the row of an attempt and gives back its id. The workstation texts come from the client
-- and are cut to their columns, so that a long name (an IPv6 address, a long domain) never costs
-- the user the log-in.
create function public.AdmSetUserLogIn(v_user_id integer, v_username text, v_loginok text, v_localip text,
                                       v_domainname text, v_localcomputername text, v_localusername text,
                                       v_rdm_id integer, v_prim text, v_other_info text,
                                       inout v_userlog_id integer, inout v_errmsg text)
  language plpgsql
as $$
begin
  v_userlog_id := gen.GetGenValue('AdmUserLogs');
  insert into AdmUserLogs (ID, AdmUser_ID, UserName, LogIn, LogInOK, LocalIP, DomainName, LocalComputerName,
                           LocalUserName, RDM_ID, Prim, Other_Info, LastAccess)
  values (v_userlog_id, v_user_id, left(v_username, 64), now(), left(coalesce(v_loginok, 'N'), 1),
          left(v_localip, 16), left(v_domainname, 128), left(v_localcomputername, 128), left(v_localusername, 128),
          v_rdm_id, left(v_prim, 8000), left(v_other_info, 128), now());
  v_errmsg := '';
end
$$;

-- Closes the row of the session's log-in.
create function public.AdmSetUserLogOut(v_userlog_id integer, v_logoutok text, inout v_errmsg text)
  language plpgsql
as $$
begin
  update AdmUserLogs
     set LogOut = now(), LogOutOK = left(coalesce(v_logoutok, 'N'), 1), LastAccess = now()
   where ID = v_userlog_id;
  if found then
    v_errmsg := '';
  else
    v_errmsg := 'Запись протокола подключений с кодом ' || coalesce(v_userlog_id::text, 'NULL') || ' не найдена';
  end if;
end
$$;
