#!/usr/bin/env bash
# A private PostgreSQL 15 server for the tests of the product catalogue: its
# own cluster in a folder under /tmp, reachable only on a unix socket in that
# folder (no TCP port), trusted without a password because nobody else can
# reach the socket. It never touches the machine's own clusters.
#
# The server refuses to run as root; run as root, this script runs it as the
# unprivileged user sakurabe-pg and creates that user when it is missing.
#
#   pgserver.sh start STATEDIR   a new cluster, started; prints the shell
#                                `export` lines that point the tests at it
#   pgserver.sh stop STATEDIR    stops it and removes its folder; fine when it
#                                is not running
#   pgserver.sh down STATEDIR [fast|immediate]
#                                stops the server but keeps its data (a test of
#                                a server that goes away)
#   pgserver.sh up STATEDIR      starts it again on the same data
set -euo pipefail

user=sakurabe-pg
superuser=sakurabe
port=5432

die() {
    echo "pgserver.sh: $*" >&2
    exit 1
}

bindir() {
    local dir
    for dir in /usr/lib/postgresql/15/bin /usr/lib/postgresql/*/bin; do
        if [ -x "$dir/initdb" ] && [ -x "$dir/pg_ctl" ]; then
            echo "$dir"
            return
        fi
    done
    die "initdb and pg_ctl are missing (package postgresql; see scripts/deps.sh)"
}

# Runs a command as the server's owner.
as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u "$user" -- "$@"
    else
        "$@"
    fi
}

root_of() {
    local state=$1 root
    [ -f "$state/pg-root" ] || return 1
    root=$(cat "$state/pg-root")
    # Only ever a folder this script made.
    case $root in
        /tmp/sakurabe-pg.*) echo "$root" ;;
        *) return 1 ;;
    esac
}

server_down() {
    local root=$1 mode=${2:-fast} pid child i
    [ -f "$root/data/postmaster.pid" ] || return 0
    # A test that froze the server or one of its sessions (SIGSTOP) and then
    # died leaves them stopped; stopped processes never shut down.
    pid=$(head -n 1 "$root/data/postmaster.pid")
    if [[ "$pid" =~ ^[0-9]+$ ]] && kill -0 "$pid" 2>/dev/null; then
        kill -CONT "$pid" 2>/dev/null || true
        for child in $(ps -o pid= --ppid "$pid" 2>/dev/null); do
            kill -CONT "$child" 2>/dev/null || true
        done
    fi
    as_owner "$(bindir)/pg_ctl" -D "$root/data" -m "$mode" -w -t 30 stop >/dev/null 2>&1 || true
    if [ -f "$root/data/postmaster.pid" ]; then
        pid=$(head -n 1 "$root/data/postmaster.pid")
        if [[ "$pid" =~ ^[0-9]+$ ]] && kill -0 "$pid" 2>/dev/null; then
            kill -KILL "$pid" 2>/dev/null || true
            for i in $(seq 1 100); do
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.05
            done
        fi
        rm -f "$root/data/postmaster.pid"
    fi
}

server_up() {
    local root=$1
    # Already running: nothing to do.
    if as_owner "$(bindir)/pg_ctl" -D "$root/data" status >/dev/null 2>&1; then
        return 0
    fi
    if ! as_owner "$(bindir)/pg_ctl" -D "$root/data" -l "$root/log/server.log" -w -t 60 start >"$root/log/pg_ctl.out" 2>&1; then
        cat "$root/log/pg_ctl.out" "$root/log/server.log" >&2 2>/dev/null || true
        return 1
    fi
}

stop() {
    local state=$1 root
    root=$(root_of "$state") || return 0
    server_down "$root" fast
    rm -rf "$root"
    rm -f "$state/pg-root"
}

start() {
    local state=$1 root bin
    bin=$(bindir)
    stop "$state"
    if [ "$(id -u)" -eq 0 ] && ! id "$user" >/dev/null 2>&1; then
        useradd --system --user-group --no-create-home --home-dir /nonexistent \
            --shell /usr/sbin/nologin --comment "Sakurabe test database server" "$user" \
            || die "could not create the user $user"
    fi

    mkdir -p "$state"
    state=$(cd "$state" && pwd)
    root=$(mktemp -d /tmp/sakurabe-pg.XXXXXX)
    echo "$root" >"$state/pg-root"
    mkdir -p "$root/run" "$root/log"
    if [ "$(id -u)" -eq 0 ]; then
        chown -R "$user:" "$root"
    fi
    chmod 0700 "$root"

    if ! as_owner "$bin/initdb" -D "$root/data" -U "$superuser" --auth=trust --encoding=UTF8 --no-locale \
        --no-sync >"$root/log/initdb.out" 2>&1; then
        cat "$root/log/initdb.out" >&2 || true
        stop "$state"
        die "initdb failed"
    fi
    # Unix socket only, in the private folder. fsync is off because the data
    # is thrown away at the end; commits still wait for their WAL record, so
    # a server stopped mid-save keeps what it answered for.
    cat >>"$root/data/postgresql.conf" <<CONF
listen_addresses = ''
port = $port
unix_socket_directories = '$root/run'
unix_socket_permissions = 0700
fsync = off
full_page_writes = off
max_connections = 60
CONF
    if ! server_up "$root"; then
        stop "$state"
        die "the server did not come up"
    fi

    printf 'export SAKURABE_TEST_PG_HOST=%q\n' "$root/run"
    printf 'export SAKURABE_TEST_PG_PORT=%q\n' "$port"
    printf 'export SAKURABE_TEST_PG_USER=%q\n' "$superuser"
}

[ $# -ge 2 ] || die "usage: pgserver.sh start|stop|down|up STATEDIR"
case $1 in
    start) start "$2" ;;
    stop) stop "$2" ;;
    down)
        root=$(root_of "$2") || die "no server in $2"
        server_down "$root" "${3:-fast}"
        ;;
    up)
        root=$(root_of "$2") || die "no server in $2"
        server_up "$root" || die "the server did not come up"
        ;;
    *) die "usage: pgserver.sh start|stop|down|up STATEDIR" ;;
esac
