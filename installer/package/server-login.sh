#!/usr/bin/env bash
# The application server's own database login, set up by the package after the database is there: the
# owner role of server_role.sql (never the installing superuser) and the clients' role, each with a new
# random password that only the server's settings file keeps, protected.
#   server-login.sh --host H --port P --user SUPERUSER --database NAME --ini FILE --tool ORMHOST-SETTINGS
# The superuser's password, where the server asks one, comes in PGPASSWORD; no password is put on a
# command line.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BIN=$(/usr/lib/postgresql/15/bin/pg_config --bindir 2>/dev/null || echo /usr/lib/postgresql/15/bin)
host='' port=5432 user='' db='' ini='' tool=''
while [ $# -gt 0 ]; do
  case "$1" in
    --host) host=${2:?}; shift 2 ;;
    --port) port=${2:?}; shift 2 ;;
    --user) user=${2:?}; shift 2 ;;
    --database) db=${2:?}; shift 2 ;;
    --ini) ini=${2:?}; shift 2 ;;
    --tool) tool=${2:?}; shift 2 ;;
    *) echo "server-login.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
[ -n "$host" ] && [ -n "$user" ] && [ -n "$db" ] && [ -n "$ini" ] && [ -n "$tool" ] || {
  echo "server-login.sh: --host, --user, --database, --ini and --tool are required" >&2; exit 2; }
newpw() { head -c 18 /dev/urandom | base64 | tr '+/' 'xy'; }
serverpw=$(newpw)
clientpw=$(newpw)
run_psql() { "$BIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$host" -p "$port" -U "$user" -d "$db" "$@" >/dev/null; }
# the passwords travel on standard input, as psql variables
run_psql -f "$here/990_client_role.sql"
printf '%s\n' "\\set pw '$clientpw'" "alter role ormel_client password :'pw';" | run_psql
printf '%s\n' "\\set role 'ormel_server'" "\\set pw '$serverpw'" "\\i '$here/server_role.sql'" | run_psql
ORMEL_DB_PASSWORD="$serverpw" ORMEL_CLIENT_DB_PASSWORD="$clientpw" \
  "$tool" --ini "$ini" --server "$host" --database "$db" --login ormel_server --client-login ormel_client
