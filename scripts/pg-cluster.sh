#!/bin/sh
# A PostgreSQL cluster of the tests' own: made with initdb in a temporary folder and run with
# pg_ctl as an unprivileged user (nobody, when this runs as root), with no service manager. It
# listens on the loopback address and on a socket in its folder; connections over TCP need the
# password of the superuser "volda", which is made anew each time.
#
#   eval "$(scripts/pg-cluster.sh start)"   starts one and prints the variables that name it
#   scripts/pg-cluster.sh stop              stops the one of VOLDA_PG_DIR and removes its folder
#   scripts/pg-cluster.sh down fast|immediate   shuts the server of VOLDA_PG_DIR down as
#                                           `pg_ctl stop -m` does, keeping its folder
#   scripts/pg-cluster.sh up                starts it again, on its port
#
# Printed by start, as shell assignments:
#   VOLDA_PG_DIR            the cluster's folder
#   VOLDA_TEST_PG           an ODBC connection string to it, without Database= and password
#   VOLDA_TEST_PG_PASSWORD  the superuser's password
#   ODBCSYSINI              a folder with the machine's odbcinst.ini, every driver's CommLog
#                           off: Debian registers psqlODBC with CommLog=1, and the driver then
#                           leaves a /tmp/psqlodbc_*.log at each disconnect whatever the
#                           connection string says
# VOLDA_PG_PORT chooses the first port tried (55432); a port in use moves on to the next.
# VOLDA_PG_SOCKET_ONLY=1 makes a cluster that listens only on the socket in its folder, which
# VOLDA_TEST_PG then names (local connections need no password): no other program can take its
# port while it is down.
set -eu

die() {
  echo "pg-cluster: $*" >&2
  exit 1
}

# The newest PostgreSQL of the machine: Debian keeps its programs off the PATH.
bindir() {
  for dir in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -t/ -k5 -n -r); do
    if [ -x "$dir/initdb" ] && [ -x "$dir/pg_ctl" ]; then
      echo "$dir"
      return
    fi
  done
  command -v initdb >/dev/null 2>&1 || die "PostgreSQL is not installed (initdb not found)"
  dirname "$(command -v initdb)"
}

driver() {
  for lib in /usr/lib/*/odbc/psqlodbca.so /usr/lib/odbc/psqlodbca.so; do
    if [ -e "$lib" ]; then
      echo "$lib"
      return
    fi
  done
  die "the PostgreSQL ODBC driver is not installed (package odbc-postgresql)"
}

# Runs a command as the cluster's owner: the server refuses to run as root.
as_owner() {
  if [ "$(id -u)" = 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$dir" "$@"
  else
    "$@"
  fi
}

start() {
  bin=$(bindir)
  lib=$(driver)
  dir=$(mktemp -d "${TMPDIR:-/tmp}/volda-pg.XXXXXX")
  chmod 700 "$dir"
  password=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  printf '%s\n' "$password" >"$dir/password"
  [ "$(id -u)" = 0 ] && chown -R nobody:nogroup "$dir"
  if ! as_owner "$bin/initdb" -D "$dir/data" -U volda --pwfile="$dir/password" -E UTF8 \
    --locale=C --auth-local=trust --auth-host=scram-sha-256 >"$dir/initdb.log" 2>&1; then
    cat "$dir/initdb.log" >&2
    rm -rf "$dir"
    die "initdb failed"
  fi
  rm -f "$dir/password"
  # The drivers as the machine registers them, without psqlODBC's communication log.
  # (ODBCSYSINI may name the folder of another cluster of the tests, gone by now.)
  registered=/etc/odbcinst.ini
  [ -f "${ODBCSYSINI:-}/odbcinst.ini" ] && registered=$ODBCSYSINI/odbcinst.ini
  sed 's/^[[:space:]]*[Cc][Oo][Mm][Mm][Ll][Oo][Gg][[:space:]]*=.*/CommLog=0/' "$registered" \
    >"$dir/odbcinst.ini" 2>/dev/null || : >"$dir/odbcinst.ini"
  # A throwaway cluster: no flush to disk, room for the concurrent tests.
  cat >>"$dir/data/postgresql.conf" <<EOF
listen_addresses = '$([ "${VOLDA_PG_SOCKET_ONLY:-}" = 1 ] || echo 127.0.0.1)'
unix_socket_directories = '$dir'
fsync = off
full_page_writes = off
max_connections = 200
shared_buffers = 64MB
EOF
  port=${VOLDA_PG_PORT:-55432}
  tries=0
  while :; do
    sed -i '/^port = /d' "$dir/data/postgresql.conf"
    echo "port = $port" >>"$dir/data/postgresql.conf"
    if as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start \
      >/dev/null 2>&1; then
      break
    fi
    tries=$((tries + 1))
    if [ "$tries" -ge 20 ] || ! grep -q "could not bind\|Address already in use" \
      "$dir/server.log" 2>/dev/null; then
      cat "$dir/server.log" >&2 2>/dev/null || true
      rm -rf "$dir"
      die "the server did not start"
    fi
    port=$((port + 1))
  done
  echo "VOLDA_PG_DIR='$dir'; export VOLDA_PG_DIR"
  server=127.0.0.1
  [ "${VOLDA_PG_SOCKET_ONLY:-}" = 1 ] && server=$dir
  echo "VOLDA_TEST_PG='DRIVER=$lib;Servername=$server;Port=$port;Username=volda'; export VOLDA_TEST_PG"
  echo "VOLDA_TEST_PG_PASSWORD='$password'; export VOLDA_TEST_PG_PASSWORD"
  echo "ODBCSYSINI='$dir'; export ODBCSYSINI"
}

stop() {
  dir=${VOLDA_PG_DIR:-}
  [ -n "$dir" ] || die "VOLDA_PG_DIR names no cluster"
  [ -d "$dir/data" ] || die "$dir holds no cluster"
  bin=$(bindir)
  as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w -t 60 stop >/dev/null 2>&1 ||
    as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}

cluster() {
  dir=${VOLDA_PG_DIR:-}
  [ -n "$dir" ] || die "VOLDA_PG_DIR names no cluster"
  [ -d "$dir/data" ] || die "$dir holds no cluster"
  bin=$(bindir)
}

down() {
  case "${1:-}" in
    fast | immediate) ;;
    *) die "down takes fast or immediate" ;;
  esac
  cluster
  as_owner "$bin/pg_ctl" -D "$dir/data" -m "$1" -w -t 60 stop >/dev/null || die "the server did not stop"
}

up() {
  cluster
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null ||
    die "the server did not start again"
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  down) down "${2:-}" ;;
  up) up ;;
  *)
    echo "usage: $0 start | stop | down fast|immediate | up" >&2
    exit 2
    ;;
esac
