# BOOM: an explosion, a noise blast with a falling sub thump.
OUT=$1; . "$(dirname "$0")/lib/synth.sh"
gen blast.wav 1.3 brownnoise lowpass 1800 fade q 0.003 1.3 1.2
gen crack.wav 0.12 whitenoise vol 0.6 fade q 0.001 0.12 0.1
gen sub.wav 0.7 sine 120:38 fade q 0.002 0.7 0.6
sox -m "$WORK/blast.wav" "$WORK/crack.wav" "$WORK/sub.wav" "$WORK/mix.wav" gain -6 pad 0 0.4 reverb 30
finish mix.wav
