# LOSE (second clip): a marble tumbling away, a descending wobble and a dull thud.
OUT=$1; . "$(dirname "$0")/lib/synth.sh"
gen fall.wav 0.8 triangle "$(hz 76):$(hz 52)" tremolo 9 70 fade q 0.01 0.8 0.3
gen thud.wav 0.25 sine 110:45 fade q 0.002 0.25 0.2
sox "$WORK/fall.wav" "$WORK/thud.wav" "$WORK/mix.wav" gain -6 pad 0 0.4 reverb 25
finish mix.wav
