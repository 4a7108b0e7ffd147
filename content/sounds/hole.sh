# HOLE: a marble swallowed by the hole, a swirling drop into the dark.
OUT=$1; . "$(dirname "$0")/lib/synth.sh"
gen drop.wav 0.7 sine 700:70 tremolo 14 60 fade q 0.005 0.7 0.3
gen rumble.wav 0.7 brownnoise vol 0.4 lowpass 300 fade q 0.1 0.7 0.4
sox -m "$WORK/drop.wav" "$WORK/rumble.wav" "$WORK/mix.wav" gain -6 pad 0 0.4 reverb 40
finish mix.wav
