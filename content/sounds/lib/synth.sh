# Helpers for the sound recipes (POSIX sh). A recipe sets OUT to its output file and sources this.
# sox must be on PATH; every intermediate file lives in a private folder removed on exit.
set -eu
RATE=${RATE:-44100}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/rollamarble-sound.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM

# Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
hz() { awk -v n="$1" 'BEGIN { printf "%.3f", 440 * exp((n - 69) / 12 * log(2)) }'; }

# gen FILE LENGTH SYNTH-ARGS... [EFFECTS...]: a mono clip from sox's generator at the recipe's rate.
gen() {
  f=$1; shift
  sox -n -r "$RATE" -c 1 -b 16 "$WORK/$f" synth "$@"
}

# finish FILE: normalise to -1 dB, trim trailing silence's click with a tiny fade, and write OUT.
finish() {
  sox "$WORK/$1" -r "$RATE" -c 1 -b 16 "$OUT" norm -1 fade q 0.002 -0 0.01
}
