#!/usr/bin/env bash
# A throwaway or local PostgreSQL 15 cluster on a Unix socket only (no TCP listener).
#   pgcluster.sh start DIR [PORT]     a fresh cluster in DIR (an old one there is removed first)
#   pgcluster.sh stop DIR             stop it and remove DIR
#   pgcluster.sh ensure DIR [PORT]    create DIR's cluster when missing and start it when stopped (kept)
#   pgcluster.sh createdb DIR NAME    create database NAME (refuses when it exists)
#   pgcluster.sh dropdb DIR NAME      drop database NAME, a template too, when it exists
# Run as root, the server runs as the postgres user, since PostgreSQL refuses to run as root.
set -euo pipefail

BIN=$(/usr/lib/postgresql/15/bin/pg_config --bindir 2>/dev/null || echo /usr/lib/postgresql/15/bin)
cmd=${1:?command}; dir=${2:?cluster folder}

if [ "$(id -u)" -eq 0 ]; then
  OWNER=postgres
  as_owner() { runuser -u postgres -- "$@"; }
else
  OWNER=$(id -un)
  as_owner() { "$@"; }
fi

port_of() { cat "$dir/port" 2>/dev/null || echo "${1:-54320}"; }

init_cluster() {
  local port=$1
  mkdir -p "$dir"
  chown "$OWNER" "$dir"
  chmod 700 "$dir"
  # The ICU Russian collation by default, as db/load.sh gives the databases it builds.
  as_owner "$BIN/initdb" -D "$dir/data" -U "$OWNER" -A trust -E UTF8 --locale=C.UTF-8 \
    --locale-provider=icu --icu-locale=ru-RU --no-sync >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; exit 1; }
  as_owner mkdir -p "$dir/sock"
  cat >>"$dir/data/postgresql.conf" <<CONF
listen_addresses = ''
unix_socket_directories = '$dir/sock'
port = $port
max_connections = 300
shared_buffers = 128MB
fsync = ${PG_FSYNC:-on}
synchronous_commit = ${PG_SYNC_COMMIT:-on}
full_page_writes = ${PG_FSYNC:-on}
CONF
  echo "$port" | as_owner tee "$dir/port" >/dev/null
  echo "$OWNER" | as_owner tee "$dir/user" >/dev/null
}

running() { as_owner "$BIN/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; }

start_server() {
  as_owner "$BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null \
    || { cat "$dir/server.log" >&2; exit 1; }
}

case "$cmd" in
  start)
    port=${3:-54329}
    if [ -d "$dir/data" ]; then as_owner "$BIN/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true; fi
    rm -rf "$dir"
    # Test clusters trade durability for speed: they are thrown away after the run.
    PG_FSYNC=off PG_SYNC_COMMIT=off init_cluster "$port"
    start_server
    echo "PostgreSQL test cluster up: socket $dir/sock, port $port, user $OWNER"
    ;;
  stop)
    if [ -d "$dir/data" ]; then as_owner "$BIN/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true; fi
    rm -rf "$dir"
    ;;
  ensure)
    [ -d "$dir/data" ] || init_cluster "${3:-54320}"
    running || start_server
    ;;
  createdb)
    name=${3:?database name}
    port=$(port_of)
    if as_owner "$BIN/psql" -h "$dir/sock" -p "$port" -d postgres -At -c "select 1 from pg_database where datname = '${name//\'/\'\'}'" | grep -q 1; then
      echo "database \"$name\" exists already; drop it first to create it anew" >&2; exit 1
    fi
    as_owner "$BIN/createdb" -h "$dir/sock" -p "$port" -E UTF8 --locale-provider=icu --icu-locale=ru-RU -T template0 "$name"
    echo "database \"$name\" created on socket $dir/sock, port $port"
    ;;
  dropdb)
    name=${3:?database name}
    [ -d "$dir/data" ] || exit 0
    psql_cmd=("$BIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir/sock" -p "$(port_of)" -d postgres -v name="$name")
    as_owner "${psql_cmd[@]}" <<'SQL'
select format('alter database %I with is_template false', datname) from pg_database where datname = :'name' \gexec
drop database if exists :"name" with (force);
SQL
    ;;
  *) echo "usage: pgcluster.sh start|stop|ensure|createdb|dropdb DIR ..." >&2; exit 2 ;;
esac
