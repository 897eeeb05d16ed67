#!/usr/bin/env bash
# Starts and stops a PostgreSQL and a MariaDB server of the test suite's own:
# fresh data folders under FOLDER (build/dbservers from scripts/test.sh),
# listening only on Unix sockets inside it, so they never meet the machine's
# own servers or another checkout's.
#
#   scripts/dbservers.sh start FOLDER   prints the export lines of the URLs
#   scripts/dbservers.sh stop FOLDER    stops both servers (quietly if down)
#   scripts/dbservers.sh restart FOLDER stops both servers and starts them
#                                       again on the same data and sockets,
#                                       ending every session (for the tests
#                                       of connections that outlive a restart)
#
# Use: eval "$(scripts/dbservers.sh start build/dbservers)"
# which sets
#   TESSERA_TEST_PGSQL_URL    postgresql://tessera@<socket folder>/tessera
#   TESSERA_TEST_MARIADB_URL  mariadb://tessera@<socket file>/tessera
# Both name an empty database "tessera" in which the user "tessera" (no
# password) may create tables and write, and may make more databases whose
# names start with "tessera"; the database layer itself always
# connects read-only. Beside it, for the tests of what a statement may do:
#   TESSERA_TEST_PGSQL_READER_URL    a role that may only read (SELECT on the
#                                    tables "tessera" makes in public); "tessera"
#                                    itself is the PostgreSQL superuser
#   TESSERA_TEST_MARIADB_READER_URL  a user with SELECT on tessera.* only
#   TESSERA_TEST_MARIADB_ADMIN_URL   a user with every privilege, FILE included
#   TESSERA_TEST_PGSQL_STANDBY_URL   the database "tessera" on a hot standby of
#                                    the PostgreSQL server (pg_basebackup -R,
#                                    on a socket folder of its own), which
#                                    replays what is written to the primary
#                                    and refuses writes
#   TESSERA_TEST_RESTART_SERVERS     the command that restarts both servers
# Loading data into the servers goes after the eval in
# scripts/test.sh, through these URLs. The lines are also kept in FOLDER/env.
#
# The servers refuse to run as root; as root they run as the system users
# postgres and mysql that the Debian packages create, which must be able to
# reach FOLDER. When they cannot (a checkout under /root), or the socket path
# would be too long for Unix sockets, the servers live in a fresh folder
# under /tmp instead, named in FOLDER/location.
set -euo pipefail

usage() {
  echo "usage: $0 start|stop|restart FOLDER" >&2
  exit 2
}
[ $# -eq 2 ] || usage
action=$1
folder=$(realpath -m "$2")

as_root=false
[ "$(id -u)" -eq 0 ] && as_root=true

# Runs a command as the server's user (as root), else as ourselves.
run_as() {
  local user=$1
  shift
  if $as_root; then
    runuser -u "$user" -- "$@"
  else
    "$@"
  fi
}

percent_encode() {
  local LC_ALL=C text=$1 out="" c i
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    case $c in
      [A-Za-z0-9._~-]) out+=$c ;;
      *) printf -v c '%%%02X' "'$c"; out+=$c ;;
    esac
  done
  printf '%s' "$out"
}

pg_bin() {
  local dir
  dir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -n "$dir" ] || { echo "dbservers: PostgreSQL is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
  printf '%s' "$dir"
}

# Where the servers live: FOLDER itself, or the /tmp folder a start chose.
server_root() {
  if [ -f "$folder/location" ]; then
    cat "$folder/location"
  else
    printf '%s' "$folder"
  fi
}

# Stops the server processes and keeps their data.
halt_servers() {
  local root=$1
  # The standby first: it would only keep asking the primary for more.
  if [ -f "$root/pg/standby/postmaster.pid" ]; then
    run_as postgres "$(pg_bin)/pg_ctl" -D "$root/pg/standby" -m fast -w -t 60 stop >/dev/null 2>&1 || true
  fi
  if [ -f "$root/pg/data/postmaster.pid" ]; then
    run_as postgres "$(pg_bin)/pg_ctl" -D "$root/pg/data" -m fast -w -t 60 stop >/dev/null 2>&1 || true
  fi
  if [ -f "$root/mariadb/mariadbd.pid" ]; then
    local pid
    pid=$(cat "$root/mariadb/mariadbd.pid")
    if kill "$pid" 2>/dev/null; then
      for _ in $(seq 1 120); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.5
      done
    fi
    rm -f "$root/mariadb/mariadbd.pid"
  fi
}

stop_servers() {
  local root
  root=$(server_root)
  halt_servers "$root"
  # A folder under /tmp is the start's own: nothing of it is kept.
  if [ -f "$folder/location" ]; then
    rm -rf "$root"
    rm -f "$folder/location"
  fi
}

usable_by_servers() {
  local dir=$1
  # sockets (at most 107 bytes): the longest path is the standby's
  # pg/standby-sock/.s.PGSQL.5432
  [ ${#dir} -le 76 ] || return 1
  $as_root || return 0
  runuser -u postgres -- test -x "$dir" && runuser -u mysql -- test -x "$dir"
}

launch_pg() {
  local root=$1
  run_as postgres "$(pg_bin)/pg_ctl" -D "$root/pg/data" -l "$root/pg/server.log" -w -t 60 \
    -o "-c listen_addresses='' -c unix_socket_directories='$root/pg/sock' -c fsync=off -c full_page_writes=off" \
    start >/dev/null || { cat "$root/pg/server.log" >&2; exit 1; }
}

launch_standby() {
  local root=$1
  run_as postgres "$(pg_bin)/pg_ctl" -D "$root/pg/standby" -l "$root/pg/standby.log" -w -t 60 \
    -o "-c listen_addresses='' -c unix_socket_directories='$root/pg/standby-sock' -c hot_standby=on -c fsync=off -c full_page_writes=off" \
    start >/dev/null || { cat "$root/pg/standby.log" >&2; exit 1; }
}

launch_mariadb() {
  local root=$1 me user_args=()
  me=$(id -un)
  $as_root && user_args=(--user=mysql)
  local sock=$root/mariadb/mysqld.sock
  setsid mariadbd --no-defaults "${user_args[@]}" --datadir="$root/mariadb/data" \
    --socket="$sock" --skip-networking --pid-file="$root/mariadb/mariadbd.pid" \
    --log-error="$root/mariadb/error.log" --innodb-buffer-pool-size=64M \
    --innodb-flush-log-at-trx-commit=0 --skip-log-bin </dev/null >/dev/null 2>&1 &
  local up=false
  for _ in $(seq 1 120); do
    if mariadb-admin --no-defaults --socket="$sock" -u "$me" ping >/dev/null 2>&1; then
      up=true
      break
    fi
    sleep 0.5
  done
  $up || { echo "dbservers: MariaDB did not start:" >&2; cat "$root/mariadb/error.log" >&2; exit 1; }
}

restart_servers() {
  local root
  root=$(server_root)
  [ -f "$root/pg/data/PG_VERSION" ] && [ -d "$root/mariadb/data" ] \
    || { echo "dbservers: no servers in $folder to restart" >&2; exit 1; }
  halt_servers "$root"
  launch_pg "$root"
  [ -d "$root/pg/standby" ] && launch_standby "$root"
  launch_mariadb "$root"
}

start_servers() {
  stop_servers
  mkdir -p "$folder"
  rm -f "$folder/location" "$folder/env"
  local root=$folder
  if ! usable_by_servers "$folder"; then
    root=$(mktemp -d /tmp/tessera-dbservers.XXXXXX)
    chmod 755 "$root"
    printf '%s' "$root" >"$folder/location"
  fi
  rm -rf "$root/pg" "$root/mariadb"

  # PostgreSQL
  local bin
  bin=$(pg_bin)
  mkdir -p "$root/pg/sock"
  $as_root && chown -R postgres: "$root/pg"
  run_as postgres "$bin/initdb" -D "$root/pg/data" -U tessera --auth=trust \
    --encoding=UTF8 --locale=C >"$root/pg/initdb.log" 2>&1 \
    || { cat "$root/pg/initdb.log" >&2; exit 1; }
  launch_pg "$root"
  "$bin/createdb" -h "$root/pg/sock" -U tessera tessera
  "$bin/psql" -q -h "$root/pg/sock" -U tessera -d tessera -v ON_ERROR_STOP=1 -c \
    "CREATE ROLE tessera_reader LOGIN;
     GRANT USAGE ON SCHEMA public TO tessera_reader;
     ALTER DEFAULT PRIVILEGES FOR ROLE tessera IN SCHEMA public GRANT SELECT ON TABLES TO tessera_reader;" \
    >/dev/null

  # Its hot standby: a copy streamed from it (initdb's trust lets the local
  # replication connection in), started read-only on its own sockets.
  mkdir -p "$root/pg/standby-sock"
  $as_root && chown postgres: "$root/pg/standby-sock"
  run_as postgres "$bin/pg_basebackup" -h "$root/pg/sock" -U tessera -D "$root/pg/standby" \
    -R -X stream -c fast >"$root/pg/basebackup.log" 2>&1 \
    || { cat "$root/pg/basebackup.log" >&2; exit 1; }
  launch_standby "$root"

  # MariaDB
  local me
  me=$(id -un)
  mkdir -p "$root/mariadb"
  $as_root && chown -R mysql: "$root/mariadb"
  local user_args=()
  $as_root && user_args=(--user=mysql)
  mariadb-install-db --no-defaults "${user_args[@]}" --datadir="$root/mariadb/data" \
    --auth-root-authentication-method=socket --auth-root-socket-user="$me" \
    --skip-test-db >"$root/mariadb/install.log" 2>&1 \
    || { cat "$root/mariadb/install.log" >&2; exit 1; }
  local sock=$root/mariadb/mysqld.sock
  launch_mariadb "$root"
  mariadb --no-defaults --socket="$sock" -u "$me" -e \
    "CREATE DATABASE tessera CHARACTER SET utf8mb4;
     CREATE USER tessera@localhost;
     GRANT ALL ON \`tessera%\`.* TO tessera@localhost;
     CREATE USER tessera_reader@localhost;
     GRANT SELECT ON tessera.* TO tessera_reader@localhost;
     CREATE USER tessera_admin@localhost;
     GRANT ALL PRIVILEGES ON *.* TO tessera_admin@localhost WITH GRANT OPTION;"

  {
    echo "export TESSERA_TEST_PGSQL_URL=postgresql://tessera@$(percent_encode "$root/pg/sock")/tessera"
    echo "export TESSERA_TEST_MARIADB_URL=mariadb://tessera@$(percent_encode "$sock")/tessera"
    echo "export TESSERA_TEST_PGSQL_READER_URL=postgresql://tessera_reader@$(percent_encode "$root/pg/sock")/tessera"
    echo "export TESSERA_TEST_MARIADB_READER_URL=mariadb://tessera_reader@$(percent_encode "$sock")/tessera"
    echo "export TESSERA_TEST_MARIADB_ADMIN_URL=mariadb://tessera_admin@$(percent_encode "$sock")/tessera"
    echo "export TESSERA_TEST_PGSQL_STANDBY_URL=postgresql://tessera@$(percent_encode "$root/pg/standby-sock")/tessera"
    echo "export TESSERA_TEST_RESTART_SERVERS=$(printf '%q' "$(realpath "$0") restart $folder")"
  } >"$folder/env"
  cat "$folder/env"
}

case $action in
  start) start_servers ;;
  stop) stop_servers ;;
  restart) restart_servers ;;
  *) usage ;;
esac
