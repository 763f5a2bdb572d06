#!/usr/bin/env bash
# Starts LEXIMORA in a folder of word lists. The first time, the folder is
# made and the example lists are put in it; after that it is left as the
# user keeps it.
#
# From the source tree (make run):
#   tools/run-leximora.sh build/release/leximora [ARGUMENT...]
#   lists in lists/ at the top of the tree, examples from the build tree.
# Installed (the desktop entry runs it as leximora-launcher [ARGUMENT...]):
#   lists in $XDG_DATA_HOME/leximora (normally ~/.local/share/leximora).
# The arguments are the program's (--full-screen, --speak, --results, --pupil,
# --help, --version).
# LEXIMORA_LISTS names another folder for the lists.
set -euo pipefail

# Filled in by the installation; empty in the source tree.
installed_program=""
installed_examples=""

if [ -n "$installed_program" ]; then
  program=$installed_program
  examples=$installed_examples
  data_home=${XDG_DATA_HOME:-}
  # Only an absolute path counts, as the base directory rules say.
  case $data_home in
    /*) ;;
    *) data_home=$HOME/.local/share ;;
  esac
  default_folder=$data_home/leximora
else
  if [ $# -lt 1 ]; then
    echo "usage: $0 PROGRAM [ARGUMENT...]" >&2
    exit 2
  fi
  program=$(realpath "$1")
  shift
  examples=$(dirname "$program")/examples
  default_folder=$(dirname "$(realpath "$0")")/../lists
fi
folder=${LEXIMORA_LISTS:-$default_folder}

# Help and version need no lists folder.
case ${1:-} in
  --help | --version) exec "$program" "$@" ;;
esac

# When the lists folder cannot be made or written, the program says why in
# a message box as well as on standard error: started from the menu, a
# pupil sees no terminal.
cannot_start() {
  LEXIMORA_CANNOT_START="LEXIMORA cannot start: $1" exec "$program"
}
# The system's reason from the last line of a command's complaint, such as
# "mkdir: cannot create directory 'x': Permission denied".
reason() {
  local last=${1##*$'\n'}
  printf '%s' "${last##*: }"
}

if [ ! -e "$folder" ]; then
  # Filled beside the final place and moved there in one step, so that a
  # run that stops half-way leaves no half-seeded folder behind.
  parent=$(dirname "$folder")
  errors=$(mkdir -p "$parent" 2>&1) ||
    cannot_start "the lists folder $folder cannot be made: $(reason "$errors")."
  staging=$(mktemp -d "$parent/.leximora-lists.XXXXXX" 2>&1) ||
    cannot_start "the lists folder $folder cannot be made: $(reason "$staging")."
  seeded=0
  for list in "$examples"/*.DTA; do
    [ -f "$list" ] || continue
    if ! errors=$(cp -p "$list" "$staging/" 2>&1); then
      rm -rf "$staging"
      cannot_start "the example lists cannot be copied into $folder: $(reason "$errors")."
    fi
    seeded=1
  done
  [ "$seeded" -eq 1 ] || echo "leximora: no example lists in $examples" >&2
  # mktemp makes the folder private; a lists folder follows the umask.
  chmod "$(printf '%o' $((0777 & ~0$(umask))))" "$staging"
  if ! mv -T "$staging" "$folder" 2>/dev/null; then
    # Another start made the folder meanwhile; use that one.
    rm -rf "$staging"
  fi
fi
# Lists are saved there: a folder that cannot take a list file (not the
# user's, a full disk) is said now rather than at the first save.
probe=$folder/.leximora-write-test.$$
if ! errors=$({ head -c 4224 /dev/zero >"$probe"; } 2>&1); then
  rm -f "$probe"
  cannot_start "the lists folder $folder cannot be written: $(reason "$errors")."
fi
rm -f "$probe"
errors=$(cd "$folder" 2>&1) ||
  cannot_start "the lists folder $folder cannot be opened: $(reason "$errors")."
cd "$folder"
status=0
"$program" "$@" || status=$?
# Quitting from the menu ends with status 3, the program's normal exit.
[ "$status" -eq 3 ] && exit 0
exit "$status"
