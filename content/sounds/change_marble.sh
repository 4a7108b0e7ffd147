# CHANGEMARBLE: a quick up-down swap blip.
OUT=$1; . "$(dirname "$0")/lib/synth.sh"
gen up.wav 0.07 sine 600:1200 fade q 0.002 0.07 0.02
gen down.wav 0.09 sine 1200:700 fade q 0.002 0.09 0.06
sox "$WORK/up.wav" "$WORK/down.wav" "$WORK/mix.wav"
finish mix.wav
