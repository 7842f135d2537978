#!/usr/bin/env bash
# Makes the pictures of the sample episode (the selector and two locations)
# from Debian's public-domain openclipart drawings, the file of where each
# hidden object lies in its scene, which the location scripts read, and the
# search items' reward effects (assets/particles/magic/price.ptc).
#
#   bash tools/assets/make_episode.sh
#
# Needs openclipart-svg, librsvg2-bin, imagemagick and fonts-dejavu-core
# (installed when missing). Writes assets/data/images/episode_1/,
# assets/data/scripts/episode_1/placements.lua and the price effect files;
# all are committed, so the game and its tests need none of these packages.
set -euo pipefail

cd "$(dirname "$0")/../.."
need=()
for pkg in openclipart-svg librsvg2-bin imagemagick fonts-dejavu-core; do
    dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -q && $SUDO apt-get install -y -q "${need[@]}"
fi

ART=/usr/share/openclipart/svg
OUT=assets/data/images/episode_1
PLACES=assets/data/scripts/episode_1/placements.lua
CUTS=assets/data/res/episode_1_cuts.res
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT" "$(dirname "$PLACES")"

# A drawing rasterised into a w x h box, centred, keeping its proportions.
raster() {  # svg w h out
    rsvg-convert -w "$2" -h "$3" --keep-aspect-ratio "$ART/$1" -o "$TMP/r.png"
    convert -background none "$TMP/r.png" -gravity center -extent "$2x$3" "$4"
}

# --- the objects, each on a square of its own ------------------------------
# The coin is the menus' gold coin with its rim and stamped star
# (make_menu.sh), so that a coin in a scene reads as the money it adds to.
cp assets/data/images/menu/coin.png "$TMP/coin.png"
raster office/clessidra_architetto_fra_01.svg 64 64 "$TMP/hourglass.png"
raster signs_and_symbols/clocks/clock04.svg 64 64 "$TMP/clock.png"
raster food/beverages/teacup_ganson.svg 64 64 "$TMP/teacup.png"
rsvg-convert -w 64 -h 64 --keep-aspect-ratio "$ART/tools/key_jordan_wiens_01.svg" -o "$TMP/key_raw.png"
convert "$TMP/key_raw.png" -fuzz 60% -transparent white -fill "rgb(214,170,60)" -colorize 75% -background none -gravity center -extent 64x64 "$TMP/key.png"
raster containers/box_juliane_krug_s.svg 110 110 "$TMP/box_closed.png"
raster containers/open_box_juliane_krug_r.svg 110 110 "$TMP/box_open.png"

cp "$TMP/coin.png" "$OUT/coin.png"
# A coin turning: full, narrower, edge-on, narrower.
for i in 0 1 2 3; do
    w=(40 24 8 24)
    convert "$TMP/coin.png" -resize "${w[$i]}x40!" -background none -gravity center -extent 40x40 "$TMP/spin$i.png"
done
convert "$TMP/spin0.png" "$TMP/spin1.png" "$TMP/spin2.png" "$TMP/spin3.png" +append "$OUT/coin_spin.png"

# The panel shows the key whole. The strip shows what is missing of each
# search item: its shape, faint, inside a light rim, which the pieces fill
# as they arrive.
cp "$TMP/key.png" "$OUT/key_item.png"
for item in hourglass clock teacup; do
    convert "$TMP/$item.png" -alpha extract -threshold 50% "$TMP/mask.png"
    convert "$TMP/mask.png" -morphology EdgeIn Disk:1.5 -blur 0x0.6 "$TMP/rim.png"
    convert "$TMP/$item.png" -alpha extract -evaluate multiply 0.3 "$TMP/fill.png"
    convert "$TMP/fill.png" "$TMP/rim.png" -compose lighten -composite "$TMP/shape.png"
    convert -size 64x64 xc:'rgb(240,222,180)' "$TMP/shape.png" -alpha off -compose CopyOpacity -composite \
        "$OUT/${item}_shadow.png"
done
# A panel outline: the key's shape, dark and faint, until it is found.
convert "$TMP/key.png" -channel RGB -evaluate set 20% +channel -channel A -evaluate multiply 0.45 +channel \
    "$OUT/key_outline.png"
convert "$TMP/key.png" -resize 96x96 "$OUT/key_held.png"

# Pieces: bands of the item's square, the rest transparent, so that the
# pieces glued on the item make it whole again.
band() {  # item y0 y1 out
    convert "$TMP/$1.png" \( -size 64x64 xc:black -fill white -draw "rectangle 0,$2 63,$3" \) \
        -alpha off -compose CopyOpacity -composite "$4" 2>/dev/null || \
    convert "$TMP/$1.png" \( +clone -alpha extract -fill black -draw "rectangle 0,0 63,$(( $2 > 0 ? $2 - 1 : 0 ))" \
        -draw "rectangle 0,$(( $3 + 1 )) 63,63" \) -alpha off -compose CopyOpacity -composite "$4"
}
# The band keeps the item's own transparency outside the drawing.
band() {  # item y0 y1 out
    convert "$TMP/$1.png" \( +clone -alpha extract \
        \( -size 64x64 xc:black -fill white -draw "rectangle 0,$2 63,$3" \) -compose multiply -composite \) \
        -alpha off -compose CopyOpacity -composite "$4"
}
band hourglass 0 17 "$OUT/hourglass_top.png"
band hourglass 18 45 "$OUT/hourglass_glass.png"
band hourglass 46 63 "$OUT/hourglass_base.png"
band clock 0 31 "$OUT/clock_upper.png"
band clock 32 63 "$OUT/clock_lower.png"
band teacup 0 39 "$OUT/teacup_cup.png"
band teacup 40 63 "$OUT/teacup_saucer.png"

# The box opens in three frames: closed, half way, open.
convert "$TMP/box_closed.png" "$TMP/box_open.png" -compose blend -define compose:args=50 -composite "$TMP/box_half.png"
convert "$TMP/box_closed.png" "$TMP/box_half.png" "$TMP/box_open.png" +append "$OUT/box_open.png"
# Its highlight: a soft warm glow the size of the box.
convert -size 110x110 radial-gradient:'rgba(255,236,150,0.85)'-'rgba(255,236,150,0)' "$OUT/box_glow.png"

# --- the interface: the bar under the scene, slots, buttons ----------------
convert -size 64x64 xc:none -fill 'rgba(255,246,220,0.35)' -stroke 'rgba(90,60,30,0.9)' -strokewidth 2 \
    -draw "roundrectangle 1,1 62,62 8,8" "$OUT/slot_back.png"
convert -size 64x64 radial-gradient:'rgba(255,240,120,0.9)'-'rgba(255,240,120,0)' "$OUT/slot_glow.png"
convert -size 72x72 xc:none -fill 'rgba(40,24,10,0.55)' -stroke 'rgba(230,200,140,0.9)' -strokewidth 2 \
    -draw "roundrectangle 2,2 69,69 10,10" "$OUT/strip_back.png"
# The hint button: a magnifying glass on a round plate, up and over.
rsvg-convert -w 56 -h 56 --keep-aspect-ratio "$ART/office/magnifying_glass_01.svg" -o "$TMP/glass.png"
for state in up over; do
    fill='rgb(92,60,30)'; [ "$state" = over ] && fill='rgb(150,100,50)'
    convert -size 80x80 xc:none -fill "$fill" -stroke 'rgb(240,210,150)' -strokewidth 3 -draw "circle 40,40 40,4" \
        "$TMP/glass.png" -gravity center -composite "$TMP/hint_$state.png"
done
convert "$TMP/hint_up.png" "$TMP/hint_over.png" +append "$OUT/hint_button.png"

# The money counter's plate, dark under light text.
convert -size 170x52 xc:none -fill 'rgba(30,18,8,0.78)' -stroke 'rgba(230,200,140,0.9)' -strokewidth 2 \
    -draw "roundrectangle 1,1 168,50 12,12" "$OUT/counter_plate.png"

# The plates of the all-found dialog (400 x 240) and of the ending, which
# covers the rooms on the map (960 x 450): dark and opaque, so that the
# light text reads well and nothing of what lies behind shows through. Each
# is the left half: the dialog draws it, then its mirror image.
plate() {  # width height out
    convert -size "$1x$2" xc:none -fill 'rgb(34,22,12)' -stroke 'rgb(230,200,140)' -strokewidth 3 \
        -draw "roundrectangle 2,2 $(($1 + 40)),$(($2 - 3)) 16,16" "$3"
}
plate 200 240 "$OUT/dialog_back.png"
plate 480 450 "$OUT/end_back.png"

# --- the reward: "+10" rising from a search item as a piece arrives --------
# The game fires the particle kit's effect "price_<index>_<price>" (the
# item's place in its location's list, from 0, and its price); one file
# names one emitter for each pair the episode's locations use.
FX=assets/particles/magic
convert -size 64x64 xc:none -font /usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf -pointsize 25 \
    -gravity center -stroke 'rgb(48,28,8)' -strokewidth 6 -fill 'rgb(48,28,8)' -annotate +0+0 '+10' \
    -stroke none -fill 'rgb(255,214,90)' -annotate +0+0 '+10' "$FX/price_10.png"
{
    echo "# Made by tools/assets/make_episode.sh: a search item's reward, \"+10\","
    echo "# that rises from the item and fades."
    echo "image plus_10 price_10.png"
    for index in 0 1; do
        printf '\nemitter price_%s_10\nsprite plus_10\nduration 0.05\nrate 100\nmax 1\nlife 1 1\n' "$index"
        printf 'speed 70 70\ndirection 270\nspread 0\nsize 64 64\ncolor FFFFFFFF 00FFFFFF\n'
    done
} > "$FX/price.ptc"

# --- the scenes ------------------------------------------------------------
# A room: plaster wall, skirting, floor boards, and the bar below.
room() {  # wall-top wall-bottom floor out
    convert -size 1024x440 gradient:"$1"-"$2" \
        \( -size 1024x12 xc:'rgb(70,45,25)' \) \
        \( -size 1024x148 gradient:"$3"-'rgb(60,38,20)' \) -append \
        \( -size 1024x168 gradient:'rgb(58,36,18)'-'rgb(30,18,8)' \) -append "$4"
    for x in 0 128 256 384 512 640 768 896; do
        convert "$4" -stroke 'rgba(30,18,8,0.5)' -draw "line $x,452 $((x - 60)),600" "$4"
    done
    convert "$4" -stroke 'rgb(150,110,60)' -strokewidth 3 -draw "line 0,601 1024,601" "$4"
}
# Puts a drawing of the openclipart into the picture at (x, y), w x h,
# turned by a angle (degrees).
put() {  # picture svg x y w h [angle]
    rsvg-convert -w "$5" -h "$6" --keep-aspect-ratio "$ART/$2" -o "$TMP/p.png"
    convert "$TMP/p.png" -background none -rotate "${7:-0}" "$TMP/p.png"
    convert "$1" "$TMP/p.png" -geometry "+$3+$4" -compose over -composite "$1"
}

# A point of the picture to click it by: the opaque pixel nearest the
# middle of its opaque pixels.
click_point() {  # picture -> "x y"
    convert "$1" -alpha extract -depth 8 txt:- | python3 -c '
import re, sys
points = []
for line in sys.stdin:
    m = re.match(r"(\d+),(\d+): \((\d+)", line)
    if m and int(m.group(3)) > 200:
        points.append((int(m.group(1)), int(m.group(2))))
cx = sum(p[0] for p in points) / len(points)
cy = sum(p[1] for p in points) / len(points)
x, y = min(points, key=lambda p: (p[0] - cx) ** 2 + (p[1] - cy) ** 2)
print(x, y)'
}

# A hidden object: the square of `item` (or piece) turned by `angle`, at
# (x, y) in the scene, with what covers it cut away; writes its cut picture
# and its line of the placements.
hide() {  # scene covers name source x y angle
    local name=$3 src=$4 x=$5 y=$6 angle=$7
    convert "$src" -background none -rotate "$angle" "$TMP/rot.png"
    local size; size=$(identify -format '%wx%h' "$TMP/rot.png")
    convert "$2" -crop "${size}+${x}+${y}" +repage "$TMP/cover.png"
    convert "$TMP/rot.png" "$TMP/cover.png" -compose Dst_Out -composite "$OUT/${name}_cut.png"
    local at; read -r cx cy <<< "$(click_point "$OUT/${name}_cut.png")"
    echo "  $name = { position = { $x, $y }, rotation = $angle, cut = \"ep1_${name}_cut\", click = { $((x + cx)), $((y + cy)) } }," >> "$PLACES.tmp"
    local cut; cut=$(identify -format '%w, %h' "$OUT/${name}_cut.png")
    echo "Sprite ep1_${name}_cut { texture = \"$OUT/${name}_cut.png\" rect = 0, 0, $cut resgroup = 20 }" >> "$CUTS.tmp"
}

echo "-- Made by tools/assets/make_episode.sh: where each hidden object lies." > "$PLACES.tmp"
echo "; Made by tools/assets/make_episode.sh: the hidden objects as they lie, partly covered." > "$CUTS.tmp"
echo "g_episode_1_placements = {" >> "$PLACES.tmp"

# The attic: a cabinet with a lamp, a table, a chair, a barrel, a guitar,
# a bear and the wastebasket; a fern and a hat cover some of what is hidden.
room 'rgb(214,196,160)' 'rgb(176,152,112)' 'rgb(128,86,48)' "$TMP/attic.png"
put "$TMP/attic.png" buildings/wall.svg 640 30 260 200
put "$TMP/attic.png" buildings/furniture/mobile_architetto_france_01.svg 40 250 300 300
put "$TMP/attic.png" buildings/furniture/tavolo_in_legno_architet_01.svg 470 330 320 240
put "$TMP/attic.png" buildings/furniture/wooden_barrel_petri_lumm_01.svg 800 330 300 300
put "$TMP/attic.png" recreation/music/guitar_jarno_vasamaa1.svg 360 260 110 260 -12
put "$TMP/attic.png" recreation/toys/teddybear_jarno_vasamaa_.svg 560 250 120 120
put "$TMP/attic.png" geography/globe_01.svg 120 200 90 90
convert -size 1024x768 xc:none "$TMP/attic_covers.png"
put "$TMP/attic_covers.png" plants/trees/fern_mo_01.svg 300 400 180 200 15
put "$TMP/attic_covers.png" recreation/party/hat_01.svg 700 250 90 110 -20
put "$TMP/attic_covers.png" office/cestino_pieno_architetto_01.svg 880 200 110 120
convert "$TMP/attic.png" "$TMP/attic_covers.png" -compose over -composite "$TMP/attic_scene.png"
hide "$TMP/attic_scene.png" "$TMP/attic_covers.png" attic_coin_1 "$TMP/coin.png" 330 470 20
hide "$TMP/attic_scene.png" "$TMP/attic_covers.png" attic_coin_2 "$TMP/coin.png" 915 300 -35
hide "$TMP/attic_scene.png" "$TMP/attic_covers.png" hourglass_top "$OUT/hourglass_top.png" 715 300 40
hide "$TMP/attic_scene.png" "$TMP/attic_covers.png" hourglass_glass "$OUT/hourglass_glass.png" 150 500 -70
hide "$TMP/attic_scene.png" "$TMP/attic_covers.png" hourglass_base "$OUT/hourglass_base.png" 540 520 15
hide "$TMP/attic_scene.png" "$TMP/attic_covers.png" clock_upper "$OUT/clock_upper.png" 240 210 -25
hide "$TMP/attic_scene.png" "$TMP/attic_covers.png" clock_lower "$OUT/clock_lower.png" 880 500 60
cp "$TMP/attic_scene.png" "$OUT/attic.png"

# The parlour: a couch, a table, a chair and potted plants; the box stands
# on the floor, the cup's saucer lies behind it.
room 'rgb(188,206,190)' 'rgb(140,166,150)' 'rgb(110,80,52)' "$TMP/parlour.png"
put "$TMP/parlour.png" buildings/furniture/soft_blue_couch_jonadab_01.svg 120 400 420 260
put "$TMP/parlour.png" buildings/furniture/wooden_table_benji_park_01.svg 600 360 300 220
put "$TMP/parlour.png" buildings/furniture/sedia_in_legno_architett_01.svg 880 300 130 250
put "$TMP/parlour.png" plants/flowers/geranium_ganson.svg 620 220 150 160
put "$TMP/parlour.png" food/beverages/a_teapot_01.svg 790 300 70 80
convert -size 1024x768 xc:none "$TMP/parlour_covers.png"
put "$TMP/parlour_covers.png" plants/flowers/cactus_linda_kim_01.svg 20 380 130 210
put "$TMP/parlour_covers.png" plants/flowers/flowerandpot_daniel_ste_r.svg 700 470 110 120 10
convert "$TMP/parlour.png" "$TMP/parlour_covers.png" -compose over -composite "$TMP/parlour_scene.png"
hide "$TMP/parlour_scene.png" "$TMP/parlour_covers.png" parlour_coin_1 "$TMP/coin.png" 60 470 -15
hide "$TMP/parlour_scene.png" "$TMP/parlour_covers.png" parlour_coin_2 "$TMP/coin.png" 745 525 30
hide "$TMP/parlour_scene.png" "$TMP/parlour_covers.png" teacup_cup "$OUT/teacup_cup.png" 300 385 -20
hide "$TMP/parlour_scene.png" "$TMP/parlour_covers.png" teacup_saucer "$OUT/teacup_saucer.png" 480 470 0
cp "$TMP/parlour_scene.png" "$OUT/parlour.png"

# The selector: the house's two rooms as pictures on a wall.
convert -size 1024x768 gradient:'rgb(70,52,36)'-'rgb(30,20,12)' "$OUT/selector.png"
for room in attic parlour; do
    convert "$OUT/$room.png" -crop 1024x600+0+0 +repage -resize 360x211 -bordercolor 'rgb(200,160,90)' \
        -border 8 "$OUT/${room}_thumb.png"
done
read -r kx ky <<< "$(click_point "$OUT/key_item.png")"
echo "  panel_key = { click = { $((600 + kx)), $((650 + ky)) } }," >> "$PLACES.tmp"
echo "}" >> "$PLACES.tmp"
mv "$PLACES.tmp" "$PLACES"
mv "$CUTS.tmp" "$CUTS"
echo "made $OUT and $PLACES"
