# ITEM: a magic shimmer rising through a chord.
OUT=$1; . "$(dirname "$0")/lib/synth.sh"
gen a.wav 0.6 triangle "$(hz 72):$(hz 84)" tremolo 18 60 fade q 0.01 0.6 0.3
gen b.wav 0.6 sine "$(hz 79):$(hz 91)" tremolo 24 50 vol 0.6 fade q 0.05 0.6 0.35
sox -m "$WORK/a.wav" "$WORK/b.wav" "$WORK/mix.wav" gain -6 pad 0 0.4 reverb 40
finish mix.wav
