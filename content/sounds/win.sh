# WIN: a short fanfare, C-E-G then a held C major chord with glitter.
OUT=$1; . "$(dirname "$0")/lib/synth.sh"
gen n0.wav 0.14 square "$(hz 72)" square mix "$(hz 60)" vol 0.5 lowpass 2500 fade q 0.003 0.14 0.05
gen n1.wav 0.14 square "$(hz 76)" square mix "$(hz 64)" vol 0.5 lowpass 2500 fade q 0.003 0.14 0.05
gen n2.wav 0.14 square "$(hz 79)" square mix "$(hz 67)" vol 0.5 lowpass 2500 fade q 0.003 0.14 0.05
gen chord.wav 1.1 square "$(hz 84)" square mix "$(hz 79)" square mix "$(hz 76)" square mix "$(hz 72)" vol 0.35 lowpass 2200 \
  tremolo 6 20 fade q 0.005 1.1 0.7
sox "$WORK/n0.wav" "$WORK/n1.wav" "$WORK/n2.wav" "$WORK/chord.wav" "$WORK/seq.wav"
gen glitter.wav 1.52 sine 3000:6000 tremolo 30 90 vol 0.12 fade q 0.4 1.52 0.8
sox -m "$WORK/seq.wav" "$WORK/glitter.wav" "$WORK/mix.wav" gain -6 pad 0 0.4 reverb 35
finish mix.wav
