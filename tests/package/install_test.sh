#!/usr/bin/env bash
# Installs the package with apt on this machine, makes two pupils and a
# teacher, and shows who may do what: a pupil's evaluation through the real
# program (under Xvfb, driven by xdotool) writes a results file only the
# teachers can read; the other pupil cannot list, read, change or remove it,
# and no pupil can change the admin setting; the teacher reads the results and
# changes the password with sudo. Then it purges the package and the accounts.
#
# It changes the machine, so it runs only as root on a machine made for the
# run (CI sets CI=true; KVIZOMAT_INSTALL_TEST=1 asks for it elsewhere) and
# reports itself skipped (77) otherwise.
#   install_test.sh PACKAGE.deb
set -uo pipefail

deb=$(realpath "$1")
if [ "$(id -u)" -ne 0 ] || { [ "${CI:-}" != true ] && [ "${KVIZOMAT_INSTALL_TEST:-}" != 1 ]; }; then
  echo "skipped: installs the package and adds accounts; runs as root with CI=true or KVIZOMAT_INSTALL_TEST=1"
  exit 77
fi
if dpkg-query -W -f='${Status}\n' kvizomat 2>/dev/null | grep -qv '^unknown ok not-installed$'; then
  echo "kvizomat is already on this machine; the test leaves it alone"
  exit 1
fi

exec 9>/run/lock/kvizomat-install-test.lock
flock 9

group=kvizomat-ucitele
folder=/opt/kvizomat
setting=$folder/kvizomat_admin.conf
pupil=kvz-zak1
other=kvz-zak2
teacher=kvz-ucitel
sudoers=/etc/sudoers.d/kvizomat-install-test
work=$(mktemp -d)
chmod 755 "$work"
failures=0
checks=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() {  # DESCRIPTION COMMAND...: passes when the command succeeds
  local what=$1; shift
  checks=$((checks + 1))
  if "$@" >>"$work/log" 2>&1; then echo "ok: $what"; else fail "$what"; fi
}
refused() {  # DESCRIPTION COMMAND...: passes when the command fails
  local what=$1; shift
  checks=$((checks + 1))
  if "$@" >>"$work/log" 2>&1; then fail "$what (it was allowed)"; else echo "ok: $what"; fi
}
as() { local user=$1; shift; (cd / && runuser -u "$user" -- "$@"); }
mode_of() { stat -c '%U:%G %a' "$1"; }

# The package keeps the group on purge; the test removes it again if it made it.
group_was_there=$(getent group "$group" >/dev/null && echo yes)
xvfb_pid= program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -q kvizomat >/dev/null 2>&1
  for user in "$pupil" "$other" "$teacher"; do
    getent passwd "$user" >/dev/null && userdel --remove "$user" 2>/dev/null
  done
  [ -z "$group_was_there" ] && getent group "$group" >/dev/null && delgroup --system "$group" >/dev/null 2>&1
  rm -f "$sudoers"
  rm -rf "$work"
}
trap cleanup EXIT

# --- Install. ---
if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" >"$work/apt" 2>&1; then
  cat "$work/apt"
  echo "FAIL: apt could not install $deb"
  exit 1
fi
check "the teachers' group exists" getent group "$group"
check "results folder is root:$group 3753" test "$(mode_of $folder/results)" = "root:$group 3753"
check "dpkg keeps the results folder's modes" dpkg-statoverride --list $folder/results
check "program folder is root:root 755" test "$(mode_of $folder)" = "root:root 755"
check "admin setting is root:root 644" test "$(mode_of $setting)" = "root:root 644"
for name in dubo01.dll dubo05.dll dubo_hlp.dll; do
  check "$name is root:root 644" test "$(mode_of $folder/$name)" = "root:root 644"
done
check "the launcher leads to the program" test "$(readlink -f /usr/bin/kvizomat)" = $folder/kvizomat
check "the setting is sound" /usr/bin/kvizomat-heslo --kontrola

# --- Accounts: two pupils, and a teacher in the group who may use sudo for the password. ---
useradd --create-home --shell /bin/bash "$pupil"
useradd --create-home --shell /bin/bash "$other"
useradd --create-home --shell /bin/bash --groups "$group" "$teacher"
echo "$teacher ALL=(root) NOPASSWD: /usr/bin/kvizomat-heslo" >"$sudoers"
chmod 440 "$sudoers"

# --- A pupil takes the test with the desktop entry's command. ---
# The program names the file after the session's login name when it has one.
loginuid=$(cat /proc/self/loginuid 2>/dev/null || echo 4294967295)
if [ "$loginuid" = 4294967295 ]; then name=$pupil; else name=$(id -nu "$loginuid"); fi
results_file="$folder/results/${name}_ 1.dll"
command=$(sed -n 's/^Exec=//p' /usr/share/applications/example.kvizomat.Kvizomat.desktop)

display=90
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.2; done

# Starts the program as USER, answers question 13 rightly, evaluates, and
# waits until FILE is written anew (it is written after the score message).
take_test() {  # USER FILE
  local user=$1 file=$2 before window
  before=$(stat -c %i "$file" 2>/dev/null)
  (cd / && exec runuser -u "$user" -- env DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb HOME="/home/$user" $command) \
    >>"$work/program.out" 2>&1 &
  program_pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Kvizomat$' | head -1)
  if [ -z "$window" ]; then
    fail "the program's window did not show"
    return
  fi
  eval "$(xdotool getwindowgeometry --shell "$window")"
  sleep 1
  # "Spusť test" on the first page and "Vyhodnotit" on the last share this point.
  click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.5; }
  click 225 478                    # Spusť test
  xdotool key ctrl+shift+Tab       # to the last page, "Otázky 13-15"
  sleep 0.5
  click 49 116                     # question 13, answer b: the right one
  click 225 478                    # Vyhodnotit
  for _ in $(seq 40); do
    [ -e "$file" ] && [ "$(stat -c %i "$file")" != "$before" ] && break
    xdotool key Return
    sleep 0.5
  done
  kill "$program_pid" 2>/dev/null
  wait "$program_pid" 2>/dev/null
  program_pid=
}

take_test "$pupil" "$results_file"
check "the evaluation wrote '$results_file'" test -f "$results_file"
check "the results file is $pupil's, group $group, mode 640" \
  test "$(mode_of "$results_file")" = "$pupil:$group 640"
check "the results file holds the score" grep -qa $'^ 1\r$' "$results_file"
first=$(stat -c %i "$results_file")
take_test "$pupil" "$results_file"
check "a later evaluation with the same score replaced the pupil's own file" \
  test "$(stat -c %i "$results_file")" != "$first" -a "$(mode_of "$results_file")" = "$pupil:$group 640"
check "no temporary file is left" test "$(ls -A $folder/results | wc -l)" -eq 1
kill "$xvfb_pid" 2>/dev/null
xvfb_pid=
ls -la $folder/results >>"$work/log"

# --- The other pupil cannot touch it. ---
refused "$other lists the results" as "$other" ls $folder/results
refused "$other reads the file" as "$other" cat "$results_file"
refused "$other overwrites the file" as "$other" sh -c 'echo 15 > "$1"' sh "$results_file"
refused "$other removes the file" as "$other" rm -f "$results_file"
refused "$other renames the file" as "$other" mv "$results_file" "$folder/results/${other}_15.dll"
check "the file is still there" test -f "$results_file"
check "$other may add a file of its own" as "$other" sh -c 'echo x > "$1"' sh "$folder/results/${other}_ 9.dll"
refused "$pupil removes $other's file" as "$pupil" rm -f "$folder/results/${other}_ 9.dll"

# --- No pupil changes the admin setting or the question files. ---
before=$(sha256sum "$setting")
refused "$other writes the setting" as "$other" sh -c "echo x >> $setting"
refused "$other replaces the setting" as "$other" cp /etc/hostname "$setting"
refused "$other removes the setting" as "$other" rm -f "$setting"
refused "$other changes a question file" as "$other" sh -c "echo x >> $folder/dubo01.dll"
refused "$other adds a file to the program folder" as "$other" touch $folder/cizi.dll
printf 'zak12345\nzak12345\n' | as "$other" /usr/bin/kvizomat-heslo >"$work/heslo.out" 2>&1
status=$?
checks=$((checks + 1))
if [ "$status" -ne 0 ] && grep -q 'nemáte právo zapisovat' "$work/heslo.out"; then
  echo "ok: kvizomat-heslo refuses $other with a Czech message (exit $status)"
else
  fail "kvizomat-heslo run by $other: exit $status, $(cat "$work/heslo.out")"
fi
check "the setting is byte for byte unchanged" test "$(sha256sum "$setting")" = "$before"

# --- The teacher reads every result and changes the password with sudo. ---
check "$teacher lists the results" as "$teacher" ls $folder/results
check "$teacher reads $pupil's results" as "$teacher" cat "$results_file"
check "$teacher reads $other's results" as "$teacher" cat "$folder/results/${other}_ 9.dll"
check "$teacher sees $pupil's score in kvizomat-ucitel's table" \
  as "$teacher" sh -c 'kvizomat-ucitel --vysledky "$1" | grep -q "^$2	"' sh $folder/results "$pupil"
printf 'ucitel-nove-7\nucitel-nove-7\n' | as "$teacher" sudo -n kvizomat-heslo >"$work/sudo.out" 2>&1
check "sudo kvizomat-heslo changes the password" test $? -eq 0
cat "$work/sudo.out"
check "the setting changed" test "$(sha256sum "$setting")" != "$before"
check "the new setting is root:root 644" test "$(mode_of "$setting")" = "root:root 644"
check "the new setting is sound" as "$other" /usr/bin/kvizomat-heslo --kontrola

# --- An upgrade keeps the teacher's password, question files and the results. ---
echo "# Otázky upravené učitelem" >>$folder/dubo01.dll
kept=$(sha256sum "$setting" $folder/dubo01.dll "$results_file")
mkdir "$work/newer"
dpkg-deb -R "$deb" "$work/newer/root"
version=$(dpkg-deb -f "$deb" Version)
sed -i "s/^Version: .*/Version: $version+upgrade1/" "$work/newer/root/DEBIAN/control"
dpkg-deb --root-owner-group -b "$work/newer/root" "$work/newer/kvizomat-newer.deb" >>"$work/log" 2>&1
check "apt upgrades to a newer version" \
  env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$work/newer/kvizomat-newer.deb"
check "the upgrade kept the password, the edited question file and the results" \
  test "$(sha256sum "$setting" $folder/dubo01.dll "$results_file")" = "$kept"
check "the results folder is still root:$group 3753" test "$(mode_of $folder/results)" = "root:$group 3753"

# --- Purge. ---
check "apt purges the package" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q kvizomat
check "the program folder is gone" test ! -e $folder
refused "no override of the results folder is left" dpkg-statoverride --list $folder/results

if ((failures)); then
  echo "--- log ---"
  cat "$work/log"
  echo "--- program ---"
  cat "$work/program.out"
fi
echo "install test: $((checks - failures)) passed, $failures failed"
((failures == 0))
