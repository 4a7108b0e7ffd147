# STARTGAME: a bright rising arpeggio (C E G C) with a sparkle on top.
OUT=$1; . "$(dirname "$0")/lib/synth.sh"
n=0
for m in 72 76 79 84; do
  gen "n$n.wav" 0.16 pluck "$(hz $m)" fade q 0.002 0.16 0.1
  n=$((n + 1))
done
gen last.wav 0.5 pluck "$(hz 88)" pluck mix "$(hz 84)" fade q 0.002 0.5 0.42
sox "$WORK/n0.wav" "$WORK/n1.wav" "$WORK/n2.wav" "$WORK/n3.wav" "$WORK/last.wav" "$WORK/seq.wav"
gen shine.wav 1.14 sine 2000:5000 vol 0.08 fade q 0.3 1.14 0.6
sox -m "$WORK/seq.wav" "$WORK/shine.wav" "$WORK/mix.wav" gain -6 pad 0 0.4 reverb 30
finish mix.wav
