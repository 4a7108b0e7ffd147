# SHOOTING: a soft springy "thwop" with a breath of air.
OUT=$1; . "$(dirname "$0")/lib/synth.sh"
gen body.wav 0.14 sine 700:160 fade q 0.002 0.14 0.1
gen air.wav 0.1 pinknoise vol 0.35 highpass 1500 fade q 0.002 0.1 0.08
sox -m "$WORK/body.wav" "$WORK/air.wav" "$WORK/mix.wav"
finish mix.wav
