# BACKGROUND music: a 32 s loop (120 bpm, 16 bars of C - Am - F - G) with a plucked melody,
# offbeat chord stabs, a bouncing bass and light drums. Written at 22050 Hz to stay small; the end
# folds the reverb tail back onto the start so the loop joins without a gap.
OUT=$1; RATE=22050; . "$(dirname "$0")/lib/synth.sh"
E=0.25  # one eighth note, seconds

# note FILE MIDI EIGHTHS VOICE: one note filling exactly its time slot (MIDI 0 is a rest).
note() {
  len=$(awk -v n="$3" -v e="$E" 'BEGIN { printf "%.4f", n * e }')
  if [ "$2" -eq 0 ]; then
    gen "$1" "$len" sine 1 vol 0
    return
  fi
  f=$(hz "$2")
  case $4 in
    lead) gen "$1" "$len" pluck "$f" sine mix "$f" vol 0.6 lowpass 3500 fade q 0.004 "$len" "$(awk -v l="$len" 'BEGIN { print l * 0.85 }')" ;;
    bass) gen "$1" "$len" pluck "$f" triangle mix "$f" vol 0.7 lowpass 900 fade q 0.004 "$len" 0.15 ;;
    stab) gen "$1" "$len" pluck "$f" pluck mix "$(hz $(($2 + 4)))" pluck mix "$(hz $(($2 + 7)))" vol 0.45 highpass 250 lowpass 3000 \
            fade q 0.002 "$len" 0.2 ;;
  esac
}

# seq OUTPUT VOICE "midi:eighths ..." : a run of notes joined end to end.
seq_notes() {
  out=$1; voice=$2; shift 2
  files=""
  for item in $*; do
    m=${item%%:*}; n=${item##*:}
    f="$voice-$m-$n.wav"
    [ -f "$WORK/$f" ] || note "$f" "$m" "$n" "$voice"
    files="$files $WORK/$f"
  done
  # shellcheck disable=SC2086
  sox $files "$WORK/$out"
}

# Melody: phrases A, A', B, A'' of four bars each.
A1="76:1 79:1 81:2 79:1 76:1 74:2  72:2 76:1 74:1 72:2 69:2  69:1 72:1 74:2 72:1 69:1 72:2"
A_END="74:3 76:1 74:2 0:2"
A2_END="71:2 74:2 79:2 0:2"
A3_END="74:3 72:1 74:2 67:2"
B="79:2 76:2 79:1 81:1 79:2  76:2 72:1 74:1 76:4  77:1 76:1 74:1 72:1 74:2 69:2  67:2 71:2 74:2 79:2"
seq_notes melody.wav lead $A1 $A_END $A1 $A2_END $B $A1 $A3_END

# Chord stabs on the offbeats and the bass, one bar per chord (root notes C, A, F, G).
for chord in 60 57 53 55; do
  seq_notes "stab$chord.wav" stab "0:1 $chord:1 0:1 $chord:1 0:1 $chord:1 0:1 $chord:1"
  r=$((chord - 24)); fifth=$((r + 7)); oct=$((r + 12))
  seq_notes "bass$chord.wav" bass "$r:2 $r:1 $fifth:1 $r:2 $oct:1 $fifth:1"
done
progression=""
bassline=""
for i in 1 2 3 4; do
  for chord in 60 57 53 55; do
    progression="$progression $WORK/stab$chord.wav"
    bassline="$bassline $WORK/bass$chord.wav"
  done
done
# shellcheck disable=SC2086
sox $progression "$WORK/stabs.wav"
# shellcheck disable=SC2086
sox $bassline "$WORK/bass.wav"

# Drums: kick on beats 1 and 3, a shaker on every offbeat; one bar repeated.
gen kick.wav 0.5 sine 110:42 fade q 0.002 0.16 0.12 pad 0 0.34 trim 0 0.5
gen hat.wav 0.25 whitenoise vol 0.25 highpass 6000 fade q 0.001 0.04 0.035 pad 0 0.21 trim 0 0.25
gen quiet.wav 0.25 sine 1 vol 0
sox "$WORK/kick.wav" "$WORK/kick.wav" "$WORK/kick.wav" "$WORK/kick.wav" "$WORK/kicks.wav"
sox "$WORK/quiet.wav" "$WORK/hat.wav" "$WORK/quiet.wav" "$WORK/hat.wav" "$WORK/quiet.wav" "$WORK/hat.wav" \
    "$WORK/quiet.wav" "$WORK/hat.wav" "$WORK/hats.wav"
sox -m -v 1 "$WORK/kicks.wav" -v 1 "$WORK/hats.wav" "$WORK/drumbar.wav"
sox "$WORK/drumbar.wav" "$WORK/drums.wav" repeat 15

sox -m -v 1.0 "$WORK/melody.wav" -v 0.55 "$WORK/stabs.wav" -v 0.8 "$WORK/bass.wav" -v 0.5 "$WORK/drums.wav" \
    "$WORK/mix.wav" pad 0 1.5 reverb 25 50 60
sox "$WORK/mix.wav" "$WORK/head.wav" trim 0 32
sox "$WORK/mix.wav" "$WORK/tail.wav" trim 32
sox -m "$WORK/head.wav" "$WORK/tail.wav" "$WORK/loop.wav"
sox "$WORK/loop.wav" -r "$RATE" -c 1 -b 16 "$OUT" norm -1.5
