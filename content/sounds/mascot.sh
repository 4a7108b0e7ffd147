# MASCOT: the frog's cheerful double croak.
OUT=$1; . "$(dirname "$0")/lib/synth.sh"
gen c1.wav 0.16 sawtooth 140:190 tremolo 40 90 bandpass 600 2q fade q 0.01 0.16 0.05
gen gap.wav 0.06 sine 1 vol 0
gen c2.wav 0.22 sawtooth 160:230 tremolo 40 90 bandpass 650 2q fade q 0.01 0.22 0.08
sox "$WORK/c1.wav" "$WORK/gap.wav" "$WORK/c2.wav" "$WORK/mix.wav"
finish mix.wav
