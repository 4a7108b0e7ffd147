# Boss idle: a low rumbling grumble.
OUT=$1; . "$(dirname "$0")/lib/synth.sh"
gen g.wav 0.8 sawtooth 68:82 tremolo 7 70 lowpass 500 fade q 0.08 0.8 0.3
finish g.wav
