# BONUS: a coin "ding-ding".
OUT=$1; . "$(dirname "$0")/lib/synth.sh"
gen a.wav 0.08 square "$(hz 83)" lowpass 5000 fade q 0.002 0.08 0.03
gen b.wav 0.32 square "$(hz 88)" sine mix "$(hz 100)" lowpass 5000 fade q 0.002 0.32 0.3
sox "$WORK/a.wav" "$WORK/b.wav" "$WORK/mix.wav" gain -6 pad 0 0.4 reverb 20
finish mix.wav
