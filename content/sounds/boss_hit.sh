# Boss hit: an "oof" punch.
OUT=$1; . "$(dirname "$0")/lib/synth.sh"
gen body.wav 0.25 sawtooth 240:110 lowpass 900 fade q 0.002 0.25 0.18
gen smack.wav 0.05 whitenoise vol 0.5 lowpass 3000 fade q 0.001 0.05 0.04
sox -m "$WORK/body.wav" "$WORK/smack.wav" "$WORK/mix.wav"
finish mix.wav
