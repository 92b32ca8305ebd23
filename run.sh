#!/bin/sh
# Shows the suite on demonstration books: ./run.sh [assetdesk | setkeeper | paydesk | stop | --help]
#
# The first run makes the demo's own database server with account set 0001 "演示账套" (the
# general ledger's demo book, fixed assets with categories, departments and cards, payroll with
# employees) under $XDG_DATA_HOME/tavo/demo (~/.local/share/tavo/demo), starts the application
# server on it in the background and opens the program (assetdesk unless another is named),
# logged in as the demo operator, whose password it prints. Later runs reuse the books and the
# server. "./run.sh stop" ends the demo's server. The demo keeps its settings in its own folder
# and leaves those of real books alone; its server listens on 127.0.0.1:2120 (RUN_PORT=n at the
# first run chooses another). RUN_SET=n opens the set numbered n (0001 unless told: 0002 is the
# second company's, 0003 the group's, whose group menu shows both). RUN_STEPS=file adds the steps of a script (TAVO_UI_SCRIPT) after
# the login; RUN_GRAB=file.png takes a picture of the program's main window once it shows (and
# those steps are done), and ends the program.
#
# The demo's books have lived through the months before today's: the first run plays them
# through assetdesk and paydesk themselves (depreciation run, voucher and close; pay run
# calculation, allocation vouchers and close) in each company's set, then calculates the current
# pay run; each company then sends its months to the group, which takes them in.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-$here/build}
case $build in /*) ;; *) build=$here/$build ;; esac
program=${1:-assetdesk}
data_home=${XDG_DATA_HOME:-}
case $data_home in /*) ;; *) data_home=$HOME/.local/share ;; esac
demo=$data_home/tavo/demo

export TAVO_SQL_DATA="$demo/sqlserver"
export TAVO_REGISTRY_FILE="$demo/registry.ini"
export TAVO_WINDOWS_DIR="$demo/windows"
export TAVO_DATA_DIR="$demo/data"
export TAVO_ERROR_FILE="$demo/TavoErr.txt"
pidfile=$demo/acctserver.pid

server_running() {
    [ -f "$pidfile" ] || return 1
    pid=$(cat "$pidfile")
    kill -0 "$pid" 2>/dev/null && grep -q acctserver "/proc/$pid/cmdline" 2>/dev/null
}

usage() {
    cat <<'USAGE'
usage: ./run.sh [assetdesk | setkeeper | paydesk | stop | --help]

Shows the suite on demonstration books under $XDG_DATA_HOME/tavo/demo (~/.local/share/tavo/demo):
the first run makes them and starts the demo's server; each run opens the program named
(assetdesk unless another is) logged in as the demo operator, whose password it prints.

  stop     end the demo's server
  --help   print this text

  BUILD_DIR=folder    the build's folder (./build)
  RUN_PORT=n          the demo server's port at the first run (2120)
  RUN_SET=n           the set to open: 0001 (the default), 0002 the second company, 0003 the group
  RUN_STEPS=file      steps of a script (TAVO_UI_SCRIPT) run after the login
  RUN_GRAB=file.png   a picture of the main window once it shows; the program then ends
USAGE
}

case $program in
    -h | --help)
        usage
        exit 0
        ;;
    assetdesk | setkeeper | paydesk) ;;
    stop)
        if server_running; then kill "$(cat "$pidfile")" && echo "run: the demo's server has ended"; fi
        rm -f "$pidfile"
        exit 0
        ;;
    *)
        usage >&2
        exit 2
        ;;
esac

for tool in demo/tavodemo acctserver/acctserver assetdesk/assetdesk paydesk/paydesk "$program/$program"; do
    if [ ! -x "$build/$tool" ]; then
        echo "run: $build/$tool is missing; build the suite first with ./setup.sh" >&2
        exit 1
    fi
done

umask 077
if [ -f "$TAVO_SQL_DATA/master.db" ]; then
    echo "run: using the demo books in $demo"
else
    echo "run: making the demo books in $demo"
    "$build/demo/tavodemo" "$demo" ${RUN_PORT:-}
fi

if server_running; then
    echo "run: the demo's server runs already (process $(cat "$pidfile"))"
else
    log=$demo/acctserver.log
    "$build/acctserver/acctserver" --no-window >"$log" 2>&1 &
    echo $! >"$pidfile"
    tries=0
    until grep -q "listening on" "$log"; do
        tries=$((tries + 1))
        if [ $tries -gt 100 ] || ! server_running; then
            echo "run: the demo's server did not start:" >&2
            cat "$log" >&2
            exit 1
        fi
        sleep 0.1
    done
    echo "run: the demo's server listens on $(sed -n 's/.*listening on //p' "$log")"
fi

# The demo's first months, played once through the programs on the offscreen display: each
# script is removed once its program has done it, so a run that stopped goes on where it was.
if [ -d "$demo/months" ]; then
    for steps in "$demo"/months/*.script; do
        [ -f "$steps" ] || continue
        month_program=${steps##*-}
        month_program=${month_program%.script}
        echo "run: the demo's months: $(basename "$steps" .script)"
        month_log=$demo/months.log
        if ! QT_QPA_PLATFORM=offscreen TAVO_UI_SCRIPT=$steps "$build/$month_program/$month_program" \
            >"$month_log" 2>&1 || grep -q "^modal:" "$month_log"; then
            echo "run: the demo's months stopped at $(basename "$steps"):" >&2
            cat "$month_log" >&2
            exit 1
        fi
        rm -f "$steps"
    done
    rmdir "$demo/months" 2>/dev/null || true
fi

# The login the demo's user would type, given to the program as its first steps: the set
# chosen from the set list (the programs remember the one used last).
script=$demo/login.script
set_entry=$(grep "^${RUN_SET:-0001}\[" "$demo/sets.txt" 2>/dev/null || true)
if [ -z "$set_entry" ] && [ -n "${RUN_SET:-}" ]; then
    echo "run: the demo has no set $RUN_SET" >&2
    exit 2
fi
case $program in
    assetdesk | paydesk)
        password=$(cat "$demo/operator.txt")
        echo "run: operator 系统管理员, password $password"
        list=ComboBoxZTHMC
        [ "$program" = paydesk ] && list=ComboBoxZT
        {
            echo "form FormLogin"
            [ -z "$set_entry" ] || echo "  select $list $set_entry"
            printf '  set ComboBoxCZY 系统管理员\n  set MaskEditPassword %s\n  click BitBtnOK\n' "$password"
        } >"$script"
        ;;
    setkeeper)
        password=$(cat "$demo/sa.txt")
        echo "run: database server login 系统管理员 (sa), password $password"
        printf 'form FormLogin\n  set EditPassword %s\n  click BitBtnOK\n' "$password" >"$script"
        ;;
esac
if [ -n "${RUN_STEPS:-}" ]; then
    cat "$RUN_STEPS" >>"$script"
fi
if [ -n "${RUN_GRAB:-}" ]; then
    printf 'idle\n  grab %s\n  quit\n' "$RUN_GRAB" >>"$script"
fi
status=0
TAVO_UI_SCRIPT=$script "$build/$program/$program" || status=$?
rm -f "$script"
exit $status
