#!/usr/bin/env bash
# A throwaway Firebird server for the tests: its own folder, configuration,
# security database and SYSDBA password, its own free port on 127.0.0.1.
# It leaves the machine's Firebird configuration, security database and
# SYSDBA password as they are.
#
#   servidor-firebird-teste.sh executa CMD...   starts a server in a temporary
#       folder, runs CMD with PRAVIX_FB_PASTA, PRAVIX_FB_PORTA, PRAVIX_FB_SENHA
#       and PRAVIX_FB_SCRIPT set, stops the server and gives CMD's exit code.
#       As root, the server and CMD run in a private mount namespace with the
#       folder's log/ bound over /var/log/firebird, so nothing is written there.
#   servidor-firebird-teste.sh inicia PASTA [PORTA]   prepares PASTA (when new)
#       and starts a server in it, on PORTA or on a free port; writes
#       PASTA/servidor.env and prints it. Used again on a folder that already
#       holds a server (after a kill), it starts on the same port and password.
#   servidor-firebird-teste.sh para PASTA   stops the server of PASTA.
set -euo pipefail

FB_LIB="/usr/lib/$(uname -m)-linux-gnu/firebird/3.0"
FB_SERVIDOR=/usr/sbin/firebird
ISQL=/usr/bin/isql-fb
SVCMGR=/usr/bin/fbsvcmgr
LOG_SISTEMA=/var/log/firebird

erro() { echo "servidor-firebird-teste: $*" >&2; exit 1; }

for f in "$FB_SERVIDOR" "$ISQL" "$SVCMGR" "$FB_LIB/intl/libfbintl.so"; do
  [ -e "$f" ] || erro "$f is missing; run scripts/install-deps.sh (package firebird3.0-server)"
done

# True when something listens on TCP port $1 of any local address.
porta_ocupada() {
  local hex
  hex=$(printf '%04X' "$1")
  awk -v p=":$hex" '$4 == "0A" && substr($2, length($2) - 4) == p { achou = 1 } END { exit !achou }' \
    /proc/net/tcp /proc/net/tcp6 2>/dev/null
}

porta_livre() {
  local p
  for _ in $(seq 1 200); do
    p=$((20000 + RANDOM % 40000))
    porta_ocupada "$p" || { echo "$p"; return; }
  done
  erro "no free port found"
}

ambiente_fb() {
  local pasta="$1"
  export FIREBIRD="$pasta" FIREBIRD_LOCK="$pasta/lock" FIREBIRD_TMP="$pasta/tmp"
}

# Replaces the shell with the command, run as the firebird user when we are root.
exec_como_firebird() {
  if [ "$(id -u)" -eq 0 ]; then
    exec setpriv --reuid=firebird --regid=firebird --init-groups "$@"
  fi
  exec "$@"
}

prepara() {
  local pasta="$1" porta="$2" senha="$3"
  mkdir -p "$pasta"/{lock,tmp,log,intl,bancos}
  cat >"$pasta/firebird.conf" <<EOF
ServerMode = Super
RemoteServicePort = $porta
RemoteBindAddress = 127.0.0.1
AuthServer = Srp
AuthClient = Srp
UserManager = Srp
WireCrypt = Enabled
SecurityDatabase = $pasta/security3.fdb
EOF
  cat >"$pasta/databases.conf" <<EOF
security.db = $pasta/security3.fdb
{
  RemoteAccess = false
}
EOF
  cp /etc/firebird/3.0/plugins.conf "$pasta/plugins.conf"
  ln -sf "$FB_LIB/firebird.msg" "$pasta/firebird.msg"
  # Copied, not linked: the engine finds its character sets next to its root.
  cp "$FB_LIB/intl/libfbintl.so" "$pasta/intl/"
  rm -f "$pasta/security3.fdb"
  ( ambiente_fb "$pasta"
    "$ISQL" -q >"$pasta/log/seguranca.log" 2>&1 <<EOF
create database '$pasta/security3.fdb';
create user SYSDBA password '$senha' using plugin Srp;
commit;
EOF
  ) || { cat "$pasta/log/seguranca.log" >&2; erro "could not create the security database"; }
  if [ "$(id -u)" -eq 0 ]; then chown -R firebird:firebird "$pasta"; fi
  chmod 0770 "$pasta"
}

# Waits until the server of $1 answers a login on its port; 0 when it does.
espera_pronto() {
  local pasta="$1" porta="$2" senha="$3" pid="$4"
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || return 1
    if porta_ocupada "$porta" \
      && "$SVCMGR" "127.0.0.1/$porta:service_mgr" user SYSDBA password "$senha" info_server_version >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.05
  done
  return 1
}

inicia() {
  local pasta="$1" porta="${2:-}" senha=""
  mkdir -p "$pasta"
  pasta="$(cd "$pasta" && pwd)"
  if [ -f "$pasta/servidor.env" ]; then
    # shellcheck disable=SC1091
    . "$pasta/servidor.env"
    porta="${porta:-$PRAVIX_FB_PORTA}"
    senha="$PRAVIX_FB_SENHA"
  fi
  local tentativas=0
  while :; do
    tentativas=$((tentativas + 1))
    [ -n "$porta" ] || porta="$(porta_livre)"
    if [ -z "$senha" ] || [ ! -f "$pasta/security3.fdb" ]; then
      # Ends with the suffix the program appends to a typed password.
      senha="t$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')qxz"
      prepara "$pasta" "$porta" "$senha"
    else
      sed -i "s/^RemoteServicePort = .*/RemoteServicePort = $porta/" "$pasta/firebird.conf"
    fi
    local pid
    ( ambiente_fb "$pasta"; cd "$pasta"; exec_como_firebird "$FB_SERVIDOR" ) >>"$pasta/log/servidor.out" 2>&1 &
    pid=$!
    echo "$pid" >"$pasta/servidor.pid"
    if espera_pronto "$pasta" "$porta" "$senha" "$pid"; then
      break
    fi
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    # Taken by someone else between the check and the start: another port,
    # unless the caller asked for this one.
    if [ -n "${2:-}" ] || [ "$tentativas" -ge 5 ]; then
      tail -n 20 "$pasta/log/servidor.out" "$pasta"/log/*.log >&2 2>/dev/null || true
      erro "the server in $pasta did not start on port $porta"
    fi
    porta=""
  done
  cat >"$pasta/servidor.env" <<EOF
PRAVIX_FB_PASTA=$pasta
PRAVIX_FB_PORTA=$porta
PRAVIX_FB_SENHA=$senha
PRAVIX_FB_PID=$pid
EOF
  cat "$pasta/servidor.env"
}

para() {
  local pasta="$1" pid
  [ -f "$pasta/servidor.pid" ] || return 0
  pid="$(cat "$pasta/servidor.pid")"
  if kill -TERM "$pid" 2>/dev/null; then
    for _ in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -f "$pasta/servidor.pid"
}

executa() {
  [ $# -gt 0 ] || erro "executa needs a command"
  local pasta="${PRAVIX_FB_PASTA_NOVA:-}" rc=0
  if [ -z "$pasta" ]; then
    pasta="$(mktemp -d /tmp/pravix-fb.XXXXXX)"
    mkdir -p "$pasta/log"
    if [ "$(id -u)" -eq 0 ] && [ -d "$LOG_SISTEMA" ]; then
      chown firebird:firebird "$pasta/log"
      if unshare --mount --propagation private true 2>/dev/null; then
        # The server and the client write their log to a compiled-in folder:
        # give them this server's log/ there, visible to this run only.
        PRAVIX_FB_PASTA_NOVA="$pasta" exec unshare --mount --propagation private \
          sh -c 'mount --bind "$0" "$1" && shift 2 && exec "$@"' "$pasta/log" "$LOG_SISTEMA" bash "$0" executa "$@"
      fi
      # No private mount namespace here (a container without the right to
      # mount): the logs go to the system's file, which must then belong to
      # the firebird user, as the system's server expects, not to root.
      echo "servidor-firebird-teste: no private mount namespace; Firebird logs go to $LOG_SISTEMA" >&2
      if [ ! -e "$LOG_SISTEMA/firebird3.0.log" ]; then
        install -o firebird -g firebird -m 0644 /dev/null "$LOG_SISTEMA/firebird3.0.log"
      fi
    fi
  fi
  unset PRAVIX_FB_PASTA_NOVA
  trap 'para "$pasta"; rm -rf "$pasta"' EXIT
  inicia "$pasta" >/dev/null
  # shellcheck disable=SC1091
  . "$pasta/servidor.env"
  export PRAVIX_FB_PASTA PRAVIX_FB_PORTA PRAVIX_FB_SENHA
  export PRAVIX_FB_SCRIPT
  PRAVIX_FB_SCRIPT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"
  "$@" || rc=$?
  exit "$rc"
}

case "${1:-}" in
  inicia) shift; [ $# -ge 1 ] || erro "inicia needs a folder"; inicia "$@" ;;
  para) shift; [ $# -ge 1 ] || erro "para needs a folder"; para "$1" ;;
  executa) shift; executa "$@" ;;
  *) erro "usage: $0 executa CMD... | inicia FOLDER [PORT] | para FOLDER" ;;
esac
