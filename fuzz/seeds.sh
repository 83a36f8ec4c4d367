# Sourced by fuzz/run.sh and fuzz/run_seeds.sh: where each target's seeds
# come from, and the sandbox the targets run in. Expects $here (fuzz/) and
# $repo (the tree's top).

# Read-only everywhere but $RUNS, when this machine lets us: sandbox=(...)
# starts a private mount namespace, and bash -c "$inner" fuzz PROGRAM ARG...
# in it runs PROGRAM with everything but $RUNS read-only.
sandbox=()
if unshare --mount --propagation private true 2>/dev/null; then
  sandbox=(unshare --mount --propagation private)
elif unshare --user --map-root-user --mount --propagation private true 2>/dev/null; then
  sandbox=(unshare --user --map-root-user --mount --propagation private)
fi
if [ ${#sandbox[@]} -gt 0 ]; then
  inner='mount --bind "$RUNS" "$RUNS" && mount -o remount,bind,ro / && exec "$@"'
else
  echo "fuzz: no private mount namespace here; the targets run unconfined" >&2
  inner='exec "$@"'
fi

# Seeds: fuzz/corpus/TARGET/ holds those stored nowhere else. A dialog target
# also starts from what is typed in every transcript of its program, and the
# data file reader from the sample designs and the files the dialogs meet in
# their working folder (tests/fixtures/scratch.files); stage_seeds TARGET
# FOLDER copies those kept elsewhere into FOLDER, as libFuzzer reads folders.
stage_seeds() {
  local program f
  case $1 in
    analyzer | optimizer)
      program=sorvatik
      [ "$1" = optimizer ] && program=zandril
      mkdir -p "$2" || return 1
      for f in "$repo/tests/transcripts/$program"/*.in; do cp "$f" "$2/$(basename "$f" .in)" || return 1; done
      ;;
    read_design) bash "$repo/tests/fixtures/lay_out.sh" "$repo/tests/fixtures/scratch.files" "$2" ;;
    import)
      # The tables, decks and MMANA-GAL files kept in the tree for other tests.
      mkdir -p "$2" || return 1
      for f in "$repo"/examples/*.csv "$repo"/tests/fixtures/exchange/* "$repo"/tests/nec/golden/*.nec; do
        [ -f "$f" ] && { cp "$f" "$2/" || return 1; }
      done
      ;;
  esac
}

# seed_folders TARGET STAGED: the folders TARGET starts from, into seeds=(...),
# STAGED being the folder stage_seeds laid out for it.
seed_folders() {
  seeds=()
  [ -d "$here/corpus/$1" ] && seeds+=("$here/corpus/$1")
  [ "$1" = read_design ] && seeds+=("$repo/examples")
  [ -d "$2" ] && seeds+=("$2")
}
