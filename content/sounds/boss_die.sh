# Boss defeated: a long descending wobble ending in a pop.
OUT=$1; . "$(dirname "$0")/lib/synth.sh"
gen fall.wav 1.1 sawtooth 420:60 tremolo 8 60 lowpass 1200 fade q 0.01 1.1 0.3
gen pop.wav 0.1 sine 400:1400 fade q 0.002 0.1 0.06
sox "$WORK/fall.wav" "$WORK/pop.wav" "$WORK/mix.wav" gain -6 pad 0 0.4 reverb 30
finish mix.wav
