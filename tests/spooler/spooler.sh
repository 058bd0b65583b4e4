#!/usr/bin/env bash
# A private CUPS spooler for the tests: its own cupsd on a unix socket, its
# own state folder, and fake SATO label printers whose jobs end up as PDF
# files. It never touches the machine's own CUPS (no port, no /etc/cups).
#
#   spooler.sh start STATEDIR [DRIVERDIR]
#                               starts it and prints the shell `export` lines
#                               that point clients at it (eval them)
#   spooler.sh stop STATEDIR    stops it; fine when it is not running
#
# With DRIVERDIR, the build's driver/ folder, it also has queues of our own
# SBPL driver: the built filter rastertosbpl with the built PPDs, whose
# backend keeps the SBPL it receives, and beside each a proof queue with the
# same PPD whose jobs stop at the PDF the filter's raster would be made from.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)

# Queue name and resolution of each fake label printer. One name carries the
# "2130" family code, one is a 203-dpi T408v and one a 305-dpi T412v;
# SATO_R408v is left to the test that changes the per-user default medium,
# and SATO_R412v to the command-line tests, so tests running side by side
# never read each other's jobs or defaults. SATO_R8_closed refuses every job,
# with a reason as a shop's administrator gives one; SATO_T408_toggled is the
# issuing screen's test's own, which closes and opens it again.
queues=(
    "SATO_CT4-LX_2130 203"
    "SATO_T408v 203"
    "SATO_T412v 305"
    "SATO_R408v 203"
    "SATO_R412v 305"
    "SATO_R8_closed 203"
    "SATO_T408_toggled 203"
)
refusing=SATO_R8_closed
refusalReason="ラベル交換中"

# The queues of our SBPL driver (with DRIVERDIR): queue, proof queue, PPD.
sbpl_queues=(
    "SATO_SBPL_T408v SATO_PROOF_T408v sato-t408v"
    "SATO_SBPL_T412v SATO_PROOF_T412v sato-t412v"
    "SATO_SBPL_2130 SATO_PROOF_2130 sato-2130"
    "SATO_SBPL_T408 SATO_PROOF_T408 sato-t408"
    "SATO_SBPL_T412 SATO_PROOF_T412 sato-t412"
)

die() {
    echo "spooler.sh: $*" >&2
    exit 1
}

# True while the process lives and is not a zombie: a stopped cupsd can stay
# a zombie for a moment, and kill -0 still answers for it then.
alive() {
    local pid=$1 state
    [ -r "/proc/$pid/stat" ] || return 1
    state=$(sed 's/^.*) //' "/proc/$pid/stat" | cut -d' ' -f1)
    [ "$state" != Z ] && [ "$state" != X ]
}

stop() {
    local state=$1 pidfile="$1/cupsd.pid" pid i root
    if [ -f "$pidfile" ]; then
        pid=$(cat "$pidfile")
        if [[ "$pid" =~ ^[0-9]+$ ]] && alive "$pid"; then
            kill -TERM "$pid" 2>/dev/null || true
            for i in $(seq 1 100); do
                alive "$pid" || break
                sleep 0.05
            done
            if alive "$pid"; then
                kill -KILL "$pid" 2>/dev/null || true
            fi
        fi
        rm -f "$pidfile"
    fi
    if [ -f "$state/spooler-root" ]; then
        root=$(cat "$state/spooler-root")
        # Only ever a folder this script made.
        case $root in
            /tmp/sakurabe-spooler.*) rm -rf "$root" ;;
        esac
        rm -f "$state/spooler-root"
    fi
}

# Adds the queue NAME with the lpadmin arguments that follow, for start()
# (its `state` and `root`). The deprecation notice about printer drivers is
# expected; the queue works all the same. A scheduler that has just come up
# on a busy machine may refuse the first request: try again before giving up.
add_queue() {
    local name=$1 try
    shift
    for try in 1 2 3 4 5 6; do
        if lpadmin -p "$name" -E "$@" >"$root/log/lpadmin.out" 2>&1; then
            break
        fi
        if [ "$try" -eq 6 ]; then
            cat "$root/log/lpadmin.out" "$root/log/error_log" >&2 2>/dev/null || true
            stop "$state"
            die "could not add the queue $name"
        fi
        sleep 0.5
    done
    lpstat -p "$name" >/dev/null 2>&1 || { stop "$state"; die "the queue $name is missing"; }
}

start() {
    local state=$1 driver=${2:-}
    if [ -n "$driver" ]; then
        [ -x "$driver/rastertosbpl" ] && [ -d "$driver/ppd" ] || die "$driver holds no built filter and PPDs"
        driver=$(cd "$driver" && pwd)
    fi
    command -v cupsd >/dev/null || die "cupsd is missing (package cups-daemon; see scripts/deps.sh)"
    command -v lpadmin >/dev/null || die "lpadmin is missing (package cups-client)"
    command -v cupsreject >/dev/null || die "cupsreject is missing (package cups-client)"
    [ -x /usr/lib/cups/filter/pdftopdf ] || die "pdftopdf is missing (package cups-filters)"
    stop "$state"

    mkdir -p "$state"
    state=$(cd "$state" && pwd)
    # cupsd runs the filters as an unprivileged user (lp): they must reach the
    # spool files and the PPDs, and STATEDIR may lie in a private folder. So
    # the spooler lives in a folder of its own under /tmp that STATEDIR
    # points to, and `stop` removes it.
    local root
    root=$(mktemp -d /tmp/sakurabe-spooler.XXXXXX)
    echo "$root" >"$state/spooler-root"
    chmod 0755 "$root"
    local etc="$root/etc" bin="$root/bin" out="$root/out" sock="$root/run/cups.sock" d
    mkdir -p "$etc/ppd" "$root/spool/tmp" "$root/cache" "$root/run" "$root/log" "$bin/backend" "$out"
    chmod 0755 "$root/spool" "$root/cache" "$root/run"
    chmod 1777 "$root/spool/tmp"
    for d in $(dirname "$root") "$root"; do
        [ "$(( 0$(stat -c %a "$d") & 1 ))" -eq 1 ] || { stop "$state"; die "$d is closed to the spooler's filters"; }
    done

    # Every program folder but the backends is the system's; the backends are
    # only ours, so no job can reach a real device. With the driver, the
    # filter folder is the system's filters and our own, copied in, so that
    # the filter's user (lp) can run it from here.
    for d in filter cgi-bin daemon driver monitor notifier; do
        rm -f "$bin/$d"
        if [ "$d" = filter ] && [ -n "$driver" ]; then
            mkdir -p "$bin/filter"
            for f in /usr/lib/cups/filter/*; do
                ln -s "$f" "$bin/filter/"
            done
            install -m 0755 "$driver/rastertosbpl" "$bin/filter/rastertosbpl"
        elif [ -e "/usr/lib/cups/$d" ]; then
            ln -s "/usr/lib/cups/$d" "$bin/$d"
        fi
    done
    # A backend that only root may run is run as root by cupsd. The same
    # script keeps PDF or SBPL by the name it is called by.
    install -m 0700 "$here/labelpdf" "$bin/backend/labelpdf"
    install -m 0700 "$here/labelpdf" "$bin/backend/labelsbpl"

    cat >"$etc/cups-files.conf" <<CONF
ServerRoot $etc
ServerBin $bin
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/run
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
Printcap $etc/printcap
FileDevice No
CONF
    cat >"$etc/cupsd.conf" <<CONF
LogLevel warn
Listen $sock
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
ErrorPolicy abort-job
PreserveJobFiles No
PreserveJobHistory No
MaxJobs 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF
    # Clients that look at this folder (CUPS_SERVERROOT) find this server.
    echo "ServerName $sock" >"$etc/client.conf"
    : >"$etc/lpoptions"

    cupsd -f -c "$etc/cupsd.conf" -s "$etc/cups-files.conf" </dev/null >"$root/log/cupsd.out" 2>&1 &
    echo $! >"$state/cupsd.pid"

    export CUPS_SERVER="$sock" CUPS_SERVERROOT="$etc"
    local ready="" i
    for i in $(seq 1 100); do
        if lpstat -r >/dev/null 2>&1; then
            ready=1
            break
        fi
        alive "$(cat "$state/cupsd.pid")" || break
        sleep 0.1
    done
    if [ -z "$ready" ]; then
        cat "$root/log/cupsd.out" "$root/log/error_log" >&2 2>/dev/null || true
        stop "$state"
        die "cupsd did not come up within 10 s"
    fi

    local entry name dpi proof ppd
    for entry in "${queues[@]}"; do
        read -r name dpi <<<"$entry"
        sed "s/@DPI@/$dpi/g" "$here/labelprinter.ppd.in" >"$root/$name.ppd"
        add_queue "$name" -v "labelpdf:$out" -P "$root/$name.ppd" \
            -D "SATO label printer $name"
    done
    if [ -n "$driver" ]; then
        for entry in "${sbpl_queues[@]}"; do
            read -r name proof ppd <<<"$entry"
            install -m 0644 "$driver/ppd/$ppd.ppd" "$root/$name.ppd"
            add_queue "$name" -v "labelsbpl:$out" -P "$root/$name.ppd" \
                -D "SATO label printer $name, SBPL"
            # The proof queue: the same pages, kept as the PDF they are drawn from.
            sed 's|^\*cupsFilter2:.*|*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"|' \
                "$driver/ppd/$ppd.ppd" >"$root/$proof.ppd"
            add_queue "$proof" -v "labelpdf:$out" -P "$root/$proof.ppd" \
                -D "SATO label printer $proof, PDF of the SBPL queue's pages"
        done
    fi
    cupsreject -r "$refusalReason" "$refusing" >/dev/null 2>&1 || { stop "$state"; die "could not close the queue $refusing"; }

    printf 'export CUPS_SERVER=%q\n' "$sock"
    printf 'export CUPS_SERVERROOT=%q\n' "$etc"
    printf 'export SAKURABE_TEST_SPOOL_OUT=%q\n' "$out"
    if [ -n "$driver" ]; then
        printf 'export SAKURABE_TEST_SBPL_QUEUES=1\n'
    fi
}

usage="usage: spooler.sh start STATEDIR [DRIVERDIR] | stop STATEDIR"
[ $# -ge 2 ] && [ $# -le 3 ] || die "$usage"
case $1 in
    start) start "$2" "${3:-}" ;;
    stop) stop "$2" ;;
    *) die "$usage" ;;
esac
