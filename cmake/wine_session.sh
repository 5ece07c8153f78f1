#!/usr/bin/env bash
# Start or stop the Wine session the Windows tests run in (ctest fixture).
#   wine_session.sh start LOADER  create the prefix on first use, keep a
#                                 wineserver running between the test runs
#   wine_session.sh stop          shut that wineserver down
# WINEPREFIX names the private prefix (under the build tree). Wine takes TEMP,
# TMP and HOME from the prefix's registry, not from the environment; the
# prefix makes them the values of QORMAKE_TEST_TMP and QORMAKE_TEST_HOME
# (Windows paths), so that each test can have directories of its own.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the prefix of the tests}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
server=wineserver
[ -x /usr/lib/wine/wineserver64 ] && server=/usr/lib/wine/wineserver64
case "${1:-}" in
  start)
    loader=${2:?the Wine loader}
    mkdir -p "$WINEPREFIX"
    # A persistent server spares every later start the server's start-up
    # (it refuses when one runs already: that one serves as well).
    "$server" -p 2>/dev/null || true
    # The first start creates the prefix (a few seconds); its notes are noise.
    "$loader" cmd /c exit 0 >/dev/null 2>&1 || {
      echo "wine_session: '$loader cmd /c exit 0' failed in $WINEPREFIX" >&2
      exit 1
    }
    for setting in TEMP=TMP TMP=TMP HOME=HOME; do
      name=${setting%=*}
      "$loader" reg add 'HKCU\Environment' /v "$name" /t REG_EXPAND_SZ \
        /d "%QORMAKE_TEST_${setting#*=}%" /f >/dev/null 2>&1 || {
        echo "wine_session: cannot set $name in the registry of $WINEPREFIX" >&2
        exit 1
      }
    done
    echo "wine_session: prefix $WINEPREFIX ready"
    ;;
  stop)
    "$server" -k || true
    ;;
  *)
    echo "usage: wine_session.sh start LOADER | stop" >&2
    exit 2
    ;;
esac
