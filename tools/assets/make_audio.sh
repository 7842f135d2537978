#!/usr/bin/env bash
# Generates the sample game's sounds outside the resource media: the sound
# effects settings, an ambient set with its two sounds, the menu music and
# three voice lines. Needs sox (Debian packages sox and libsox-fmt-base). The
# outputs are committed; run this again only to change them.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
audio="$root/assets/audio"
mkdir -p "$audio/sound" "$audio/environmental" "$audio/ambient" "$audio/music" "$audio/voice"

# -D: no dither, so that a second run gives the same samples.
s() { sox -D -q "$@"; }

# Each line: a sound effect's resource name, its volume, how long the
# music stays lowered and the stream volume meanwhile.
cat >"$audio/sound/effects.ini" <<'INI'
; name v<volume 0..100> t<seconds the music is lowered> m<music volume while lowered>
click v80 t0.6 m30
replic_welcome v100 t1.2 m40
INI

# The menu's ambient set: birds now and then, and a steady wind.
cat >"$audio/environmental/menu.ini" <<'INI'
; One section per sound of assets/audio/ambient/ (".wav", else ".ogg").
; Values: a number, a range a/b, or a list of both: 0.5,0.7/0.9
[birds]
volume=0.4/0.7
pan=-0.6/0.6
pause=3/6,9
delay=1/2

[wind]
loop=1
fade=2
volume=0.35
INI

# Two quick chirps, and wind as filtered noise that loops without a seam.
s -n -r 22050 -c 1 -b 16 "$audio/ambient/birds.wav" synth 0.12 sine 2600-3400 pad 0 0.08 repeat 1 fade 0 0.4 0.05 vol 0.5
s -n -r 22050 -c 1 -C 0 "$audio/ambient/wind.ogg" synth 3 brownnoise lowpass 600 vol 0.4 fade 0.2 3 0.2

# The menu music: four plucked chords of a second each, 4 seconds.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chords=("C3 E3 G3" "A2 C3 E3" "F2 A2 C3" "G2 B2 D3")
for i in "${!chords[@]}"; do
  read -r a b c <<<"${chords[$i]}"
  s -n -r 22050 -c 1 -b 16 "$tmp/$i.wav" synth 1 pluck "$a" pluck "$b" pluck "$c" remix - vol 0.3
done
s "$tmp/0.wav" "$tmp/1.wav" "$tmp/2.wav" "$tmp/3.wav" -C 0 "$audio/music/menu_theme.ogg"

# Two voice lines: vowel-like tones of 1.6 and 0.8 seconds.
s -n -r 11025 -c 1 -b 16 "$audio/voice/replic_welcome.wav" synth 1.6 sawtooth 140-180 lowpass 900 fade 0.05 1.6 0.1 vol 0.5
s -n -r 11025 -c 1 -b 16 "$audio/voice/replic_goodbye.wav" synth 0.8 sawtooth 180-120 lowpass 800 fade 0.05 0.8 0.1 vol 0.5
# The star's line, 1.4 seconds, which no resource script lists: the game
# takes its length from replecs_length.lua, which replicgen measures.
s -n -r 22050 -c 1 -C 0 "$audio/voice/replic_star.ogg" synth 1.4 sawtooth 220-160 lowpass 900 fade 0.05 1.4 0.1 vol 0.5

echo "Generated the sample game's sounds under assets/audio."
