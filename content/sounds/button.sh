# BUTTON: a soft bubbly pop.
OUT=$1; . "$(dirname "$0")/lib/synth.sh"
gen pop.wav 0.07 sine 480:1100 fade q 0.002 0.07 0.05
finish pop.wav
