#!/usr/bin/env bash
# Runs scripts/install-deps against stand-ins for dpkg-query and apt-get and checks what it asks
# apt to install: an office suite already there, windowed or -nogui, is never replaced.
set -euo pipefail
script="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
# Prints "ii <name>" for each asked package named in $INSTALLED.
shift 2
for p in "$@"; do
  case " $INSTALLED " in *" $p "*) echo "ii $p" ;; *) echo "dpkg-query: no packages found matching $p" >&2 ;; esac
done
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
[ "$1" = update ] || echo "$*" >>"$APT_LOG"
STUB
cat >"$work/bin/sudo" <<'STUB'
#!/usr/bin/env bash
exec "$@"
STUB
chmod +x "$work/bin/"*

base="cmake g++ ninja-build pkg-config qt6-base-dev libzip-dev libpugixml-dev libgtest-dev
  libgmock-dev libbenchmark-dev xdg-utils xdg-user-dirs xvfb xauth fonts-liberation2
  poppler-utils clang libclang-rt-14-dev"

failures=0
check() { # name, installed office packages, expected apt-get line ("" for none)
  local name="$1" office="$2" expected="$3"
  : >"$work/apt.log"
  INSTALLED="$(echo $base) $office" APT_LOG="$work/apt.log" PATH="$work/bin:$PATH" \
    bash "$script" >/dev/null
  local got
  got=$(cat "$work/apt.log")
  if [ "$got" != "$expected" ]; then
    echo "FAIL $name: expected apt-get '$expected', got '$got'"
    failures=$((failures + 1))
  fi
}

check "windowed suite kept" "libreoffice-writer libreoffice-calc" ""
check "server suite kept" "libreoffice-writer-nogui libreoffice-calc-nogui" ""
check "one of each kept" "libreoffice-writer libreoffice-calc-nogui" ""
check "none: the windowed programs" "" \
  "install -y --no-remove --no-install-recommends libreoffice-writer libreoffice-calc"
check "calc missing beside a server writer" "libreoffice-writer-nogui" \
  "install -y --no-remove --no-install-recommends libreoffice-calc"

[ "$failures" -eq 0 ]
