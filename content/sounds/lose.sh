# LOSE: a sad trombone-like "wah wah wah waaah" sliding down.
OUT=$1; . "$(dirname "$0")/lib/synth.sh"
n=0
for m in 67 66 65; do
  gen "n$n.wav" 0.32 sawtooth "$(hz $m)" lowpass 900 fade q 0.04 0.32 0.1
  n=$((n + 1))
done
gen last.wav 0.9 sawtooth "$(hz 64):$(hz 62)" lowpass 800 tremolo 6 40 fade q 0.04 0.9 0.5
sox "$WORK/n0.wav" "$WORK/n1.wav" "$WORK/n2.wav" "$WORK/last.wav" "$WORK/mix.wav" gain -6 pad 0 0.4 reverb 20
finish mix.wav
