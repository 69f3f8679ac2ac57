#!/usr/bin/env bash
# The application server's own database login, set up by the package after the database is there: the
# owner role of server_role.sql (never the installing superuser) and the clients' role, each with a new
# random password that only the server's settings file keeps, protected with the key of the server's
# state folder. On a database this installation made, also the administrator of the system (user 1),
# with a random password written to a file only the installing user can read.
#   server-login.sh --host H --port P --user SUPERUSER --database NAME --role SERVERROLE --ini FILE
#       --state FOLDER --tool ORMHOST-SETTINGS [--admin NAME|- --admin-password-file FILE]
# The superuser's password, where the server asks one, comes in PGPASSWORD; no password is put on a
# command line.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BIN=$(/usr/lib/postgresql/15/bin/pg_config --bindir 2>/dev/null || echo /usr/lib/postgresql/15/bin)
host='' port=5432 user='' db='' role='' ini='' state='' tool='' admin='' adminfile=''
while [ $# -gt 0 ]; do
  case "$1" in
    --host) host=${2:?}; shift 2 ;;
    --port) port=${2:?}; shift 2 ;;
    --user) user=${2:?}; shift 2 ;;
    --database) db=${2:?}; shift 2 ;;
    --role) role=${2:?}; shift 2 ;;
    --ini) ini=${2:?}; shift 2 ;;
    --state) state=${2:?}; shift 2 ;;
    --tool) tool=${2:?}; shift 2 ;;
    # "-": the database was there before, its administrator stays as it is
    --admin) admin=${2:?}; [ "$admin" != - ] || admin=''; shift 2 ;;
    --admin-password-file) adminfile=${2:?}; shift 2 ;;
    *) echo "server-login.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
[ -n "$host" ] && [ -n "$user" ] && [ -n "$db" ] && [ -n "$role" ] && [ -n "$ini" ] && [ -n "$state" ] \
  && [ -n "$tool" ] || {
  echo "server-login.sh: --host, --user, --database, --role, --ini, --state and --tool are required" >&2; exit 2; }
[ -z "$admin" ] || [ -n "$adminfile" ] || { echo "server-login.sh: --admin needs --admin-password-file" >&2; exit 2; }
# names that go into psql's quoted variables: plain words only
plain() { [[ $1 =~ ^[A-Za-z0-9_.-]*$ ]] || { echo "server-login.sh: $2 may hold only letters, digits, _ . -" >&2; exit 2; }; }
plain "$role" --role
plain "$admin" --admin
newpw() { head -c 18 /dev/urandom | base64 | tr '+/' 'xy'; }
serverpw=$(newpw)
run_psql() { "$BIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$host" -p "$port" -U "$user" -d "$db" "$@" >/dev/null; }
# the passwords travel on standard input, as psql variables
run_psql -f "$here/990_client_role.sql"
printf '%s\n' "\\set role '$role'" "\\set pw '$serverpw'" "\\i '$here/server_role.sql'" | run_psql
# the settings' key is the one of the state folder the service is given
export ORMEL_STATE_DIR="$state"
unset ORMEL_SETTINGS_KEY
ORMEL_DB_PASSWORD="$serverpw" \
  "$tool" --ini "$ini" --server "$host" --database "$db" --login "$role"
if [ -n "$admin" ]; then
  adminpw=$(newpw)
  hash=$(printf '%s\n' "$adminpw" | "$(dirname "$tool")/ormhost" --hash-password --ini "$ini")
  printf '%s\n' "\\set name '$admin'" "\\set hash '$hash'" \
    "update AdmUsers set Name = :'name', Password = :'hash' where ID = 1;" | run_psql
  (umask 077; printf '%s\n' "$adminpw" >"$adminfile")
  echo "Администратор \"$admin\": пароль записан в файл $adminfile"
fi
