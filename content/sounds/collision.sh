# COLLISION: two glass marbles clicking together.
OUT=$1; . "$(dirname "$0")/lib/synth.sh"
gen tick.wav 0.09 sine 2600:1900 sine mix 3900:3100 fade q 0.001 0.09 0.08
gen knock.wav 0.05 sine 900:500 fade q 0.001 0.05 0.045
gen grit.wav 0.02 whitenoise vol 0.3 highpass 3000 fade q 0.001 0.02 0.018
sox -m "$WORK/tick.wav" "$WORK/knock.wav" "$WORK/grit.wav" "$WORK/mix.wav"
finish mix.wav
