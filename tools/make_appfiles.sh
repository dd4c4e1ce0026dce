#!/usr/bin/env bash
# Draws every picture in appfiles/: the navigation buttons, the page
# background tiles and the sample pictures. Nothing is copied from elsewhere;
# all of it is rendered here with ImageMagick (Debian package "imagemagick").
#
# Usage: tools/make_appfiles.sh [buttons|tiles|samples]...   (default: all)
#
# Randomness always comes from fixed seeds (ImageMagick -seed, and our own
# generator in awk), and metadata is stripped, so a rerun gives the same bytes.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=$(cd "$here/.." && pwd)/appfiles
samples="$out/sample images"

# Debian reaches convert through the alternatives system; when that link is
# missing the versioned binary still works. CONVERT overrides both.
find_convert() {
  local c
  if [[ -n ${CONVERT:-} ]]; then
    printf '%s\n' "$CONVERT"
    return
  fi
  for c in /usr/bin/convert convert-im6.q16 convert; do
    if command -v "$c" >/dev/null 2>&1; then
      command -v "$c"
      return
    fi
  done
  echo "make_appfiles: ImageMagick's convert was not found (apt-get install imagemagick)" >&2
  exit 1
}
IM=$(find_convert)
im() { "$IM" "$@"; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Minimal-standard LCG: exact in awk's doubles, so every awk gives the same
# sequence (srand/rand differ between mawk and gawk).
AWK_RNG='function rnd() { seed = (seed * 16807) % 2147483647; return seed / 2147483647 }
function hex(r, g, b) { return sprintf("#%02x%02x%02x", r, g, b) }
function clamp(x) { return x < 0 ? 0 : (x > 255 ? 255 : int(x)) }'

# clut OUT COLOUR... : a 256x1 colour ramp through the given colours, for -clut.
clut() {
  local o=$1 c args=()
  shift
  for c in "$@"; do args+=("xc:$c"); done
  im "${args[@]}" +append -filter triangle -resize '256x1!' +repage "$o"
}

# noise OUT W H SEED SIGMA... : tileable grey noise; one octave per sigma,
# each weighing 0.55 of the one before. Blurring with a tiled virtual pixel
# keeps the left/right and top/bottom edges continuous.
noise() {
  local o=$1 w=$2 h=$3 seed=$4 s weights
  shift 4
  local args=()
  for s in "$@"; do
    args+=('(' -clone 0 -blur "0x$s" -auto-level ')')
  done
  # The weights must add up to 1, or -poly clips the sum before -auto-level.
  weights=$(awk -v n=$# 'BEGIN { for (k = 0; k < n; k++) t += 0.55 ^ k
    for (k = 0; k < n; k++) printf "%s%.4f,1", (k ? " " : ""), 0.55 ^ k / t }')
  im -size "${w}x${h}" xc:gray50 -seed "$seed" +noise Random -channel G -separate +channel \
    -virtual-pixel tile "${args[@]}" -delete 0 -poly "$weights" -auto-level "$o"
}

# ---------------------------------------------------------------- buttons

# button_body OUT W H : rounded teal plate at 4x size, drawn large so the
# final downscale gives smooth edges.
button_body() {
  local o=$1 w=$2 h=$3
  im -size "${w}x${h}" gradient:'#62d3cb'-'#0a6a6b' \
    '(' -size "${w}x${h}" xc:black -fill white -draw "roundrectangle 4,4 $((w - 5)),$((h - 5)) 30,30" ')' \
    -alpha off -compose CopyOpacity -composite -compose Over \
    -fill none -stroke '#06393b' -strokewidth 6 -draw "roundrectangle 4,4 $((w - 5)),$((h - 5)) 30,30" \
    -stroke '#ffffff70' -strokewidth 4 -draw "roundrectangle 12,12 $((w - 13)),$((h - 13)) 22,22" \
    "$o"
}

# GIF transparency is on/off only, so the soft edge is cut at half coverage.
# No dither: the small gradients stay clean instead of speckled.
to_button_gif() {
  im "$1" -resize "$2" -channel A -threshold 50% +channel +dither -strip "$3"
}

make_buttons() {
  local ink='#ffd23f' rim='#3a2a00'
  local arrow="polygon 26,70 68,28 68,52 112,52 112,88 68,88 68,112"
  button_body "$tmp/b35.png" 140 140
  im "$tmp/b35.png" -stroke "$rim" -strokewidth 8 -fill "$ink" -draw "$arrow" \
    -stroke none -draw "$arrow" "$tmp/prev.png"
  to_button_gif "$tmp/prev.png" 35x35 "$out/p2hprev.gif"
  im "$tmp/prev.png" -flop "$tmp/next.png"
  to_button_gif "$tmp/next.png" 35x35 "$out/p2hnext.gif"

  # House plus "HOME" in stroked lines, so no font has to be installed.
  local house="polygon 16,72 58,32 100,72 89,72 89,112 68,112 68,88 48,88 48,112 27,112 27,72"
  local word="stroke-linejoin round stroke-linecap round
    line 114,50 114,92 line 140,50 140,92 line 114,71 140,71
    roundrectangle 150,50 178,92 12,12
    polyline 188,92 188,50 204,76 220,50 220,92
    polyline 254,50 230,50 230,92 254,92 line 230,71 250,71"
  button_body "$tmp/b70.png" 280 140
  im "$tmp/b70.png" -stroke "$rim" -strokewidth 8 -fill "$ink" -draw "$house" -stroke none -draw "$house" \
    -fill none -stroke "$rim" -strokewidth 16 -draw "$word" -stroke "$ink" -strokewidth 9 -draw "$word" \
    "$tmp/home.png"
  to_button_gif "$tmp/home.png" 70x35 "$out/homebutt.gif"
}

# ---------------------------------------------------------------- tiles

# Scatters leaves over a wrapping tile: a leaf that crosses an edge is drawn
# again on the opposite side, so the tile joins without a seam.
AWK_LEAVES="$AWK_RNG"'
BEGIN {
  for (k = 0; k < n; k++) {
    x = rnd() * S; y = rnd() * S; a = rnd() * 360
    L = lmin + rnd() * (lmax - lmin); W = L * (0.55 + rnd() * 0.25)
    f = bright * (0.75 + rnd() * 0.5); t = rnd()
    r = clamp((60 + 60 * t) * f); g = clamp((120 + 40 * rnd()) * f); b = clamp((40 + 20 * t) * f)
    lit = hex(r, g, b); dark = hex(clamp(r * 0.78), clamp(g * 0.8), clamp(b * 0.8))
    vein = hex(clamp(r * 1.25 + 20), clamp(g * 1.2 + 20), clamp(b * 1.2 + 10))
    for (dx = -S; dx <= S; dx += S) for (dy = -S; dy <= S; dy += S) {
      cx = x + dx; cy = y + dy
      if (cx + L < 0 || cx - L > S || cy + L < 0 || cy - L > S) continue
      printf "push graphic-context translate %.1f,%.1f rotate %.1f ", cx, cy, a
      printf "stroke none fill %s path '\''M %.1f,0 Q 0,%.1f %.1f,0 Z'\'' ", lit, -L, -W, L
      printf "fill %s path '\''M %.1f,0 Q 0,%.1f %.1f,0 Z'\'' ", dark, -L, W, L
      printf "stroke %s stroke-width 1.2 fill none line %.1f,0 %.1f,0 ", vein, -L * 0.95, L * 0.8
      printf "pop graphic-context\n"
    }
  }
}'

make_tiles() {
  # Default page background: pale parchment, faint enough for black text.
  noise "$tmp/paper.png" 256 256 42 24 10 4 1
  clut "$tmp/c_paper.png" '#ebe2cd' '#f4ecdc' '#fbf7ee'
  im "$tmp/paper.png" \
    '(' -size 256x256 xc:gray50 -seed 7 +noise Gaussian -channel G -separate +channel \
        -virtual-pixel tile -blur 0x0.6 -auto-level ')' \
    -compose blend -define compose:args=20 -composite \
    -colorspace sRGB "$tmp/c_paper.png" -clut -type TrueColor -strip -quality 88 "$out/image2.jpg"

  # Satin: a height field of diagonal folds bent by smooth noise, lit with
  # -shade; whole periods across the tile keep it seamless.
  noise "$tmp/folds.png" 256 256 44 30 14
  clut "$tmp/c_satin.png" '#8c6a4a' '#c9a47c' '#ead2ad' '#fff6e6'
  im "$tmp/folds.png" -channel R -fx '0.5+0.5*sin(2*pi*(2*i/w+j/h)+2.5*u)' -separate +channel \
    -virtual-pixel tile -blur 0x2 -shade 135x35 -auto-level -sigmoidal-contrast 3,50% \
    -colorspace sRGB "$tmp/c_satin.png" -clut -type TrueColor -strip -quality 88 "$out/cloth044.jpg"

  # Dark brown marble: wide veins and hairline veins, both sine bands warped
  # by noise, over a mottled base.
  noise "$tmp/m_fine.png" 256 256 17 24 10 4 1
  noise "$tmp/m_base.png" 256 256 23 24 10 4 1
  im "$tmp/folds.png" "$tmp/m_fine.png" -compose blend -define compose:args=75 -composite "$tmp/m_warp.png"
  clut "$tmp/c_marble.png" '#1a0e08' '#3a2115' '#5c3824' '#86603f' '#e8d2ad'
  im "$tmp/m_warp.png" "$tmp/m_base.png" \
    -channel R -fx 'vein=(1-abs(sin(pi*(2*i/w+j/h)+3.5*u)))^12;
                    thin=(1-abs(sin(pi*(i/w-3*j/h)+6*v)))^40;
                    0.62*v+0.38*vein+0.2*thin' -separate +channel \
    -colorspace sRGB "$tmp/c_marble.png" -clut -type TrueColor -strip -quality 88 "$out/marb017.jpg"

  # Leaves: three layers, each casting a soft shadow on the ones below.
  local S=256 layer params seed n lmin lmax bright
  im -size ${S}x${S} xc:'#1d3312' "$tmp/leaves.png"
  for params in "11 32 26 40 0.55" "12 26 22 36 0.8" "13 20 18 30 1.0"; do
    read -r seed n lmin lmax bright <<<"$params"
    layer="$tmp/leaves_$seed.png"
    im -size ${S}x${S} xc:none -draw "$(awk -v S=$S -v seed="$seed" -v n="$n" -v lmin="$lmin" \
      -v lmax="$lmax" -v bright="$bright" "$AWK_LEAVES")" "$layer"
    im "$tmp/leaves.png" \
      '(' "$layer" -alpha extract -virtual-pixel tile -blur 0x4 -roll +3+5 -negate ')' \
      -compose multiply -composite "$layer" -compose over -composite "$tmp/leaves.png"
  done
  im "$tmp/leaves.png" +level 8%,82% -modulate 100,85 -type TrueColor -strip -quality 85 "$out/natfl004.jpg"

  # Blue cloth: plain weave, 4-pixel threads going over and under in turn;
  # each thread gets its own shade, and the dye is slightly cloudy.
  S=128
  im -size ${S}x1 xc:gray50 -seed 5 +noise Random -channel G -separate +channel \
    -virtual-pixel tile -blur 0x0.7 -auto-level -scale "${S}x${S}!" "$tmp/warp.png"
  im -size 1x${S} xc:gray50 -seed 6 +noise Random -channel G -separate +channel \
    -virtual-pixel tile -blur 0x0.7 -auto-level -scale "${S}x${S}!" "$tmp/weft.png"
  noise "$tmp/dye.png" $S $S 8 12
  clut "$tmp/c_blue.png" '#0b1f4a' '#23478f' '#4d78c4' '#a8c4f0'
  im "$tmp/warp.png" "$tmp/weft.png" "$tmp/dye.png" \
    -channel R -fx 'px=sin(pi*((i%4)+0.5)/4); py=sin(pi*((j%4)+0.5)/4); top=(floor(i/4)+floor(j/4))%2;
         wa=px*(0.55+0.45*py)*(0.8+0.2*u); we=py*(0.55+0.45*px)*(0.8+0.2*v);
         (0.35+0.65*(top<1 ? wa : we))*(0.75+0.25*u[2])' -separate +channel \
    -colorspace sRGB "$tmp/c_blue.png" -clut +dither -colors 128 -strip "$out/paper006.gif"
}

# ---------------------------------------------------------------- samples

# Sample pictures are 640x480: the gallery shows pictures at 505x379, so 4:3
# needs no cropping. Shapes come from the awk programs below; each writes
# -draw primitives to a file first, so a failing awk stops the script. (The
# file's text is passed on: Debian's ImageMagick policy refuses -draw @file.)
W=640
H=480

# Rolling ground as a sum of sines, optionally with a row of pine trees on it.
AWK_FOREST="$AWK_RNG"'
function ground(x,   y, t) { y = base; for (t = 0; t < n; t++) y -= am[t] * sin(x * fr[t] + ph[t]); return y }
BEGIN {
  for (t = 0; t < n; t++) {
    fr[t] = 6.2832 * fmin * 2 ^ t * (0.8 + 0.4 * rnd()) / W; am[t] = amp / 1.9 ^ t; ph[t] = rnd() * 6.2832
  }
  # raised a little so that it hides the notches under the lowest branches
  printf "polygon"
  for (x = -4; x <= W + 4; x += 4) printf " %d,%.1f", x, ground(x) - 0.08 * hmax
  printf " %d,%d -4,%d\n", W + 4, H + 4, H + 4
  if (hmax <= 0) exit
  for (x = -10; x < W + 10; x += gap * (0.4 + rnd())) {
    h = hmin + rnd() * (hmax - hmin); w = h * (0.28 + rnd() * 0.08); y = ground(x) + 3
    # down the right side, each tier flaring out and stepping back in, then up the left
    tiers = 4; printf "polygon %.1f,%.1f", x, y - h
    for (k = 1; k <= tiers; k++) {
      yy = y - h + h * k / tiers; ww = w * k / tiers
      printf " %.1f,%.1f %.1f,%.1f", x + ww * 0.55, yy - h * 0.08, x + ww, yy
    }
    printf " %.1f,%.1f %.1f,%.1f", x + w * 0.08, y - h * 0.08, x + w * 0.08, y + 4
    printf " %.1f,%.1f %.1f,%.1f", x - w * 0.08, y + 4, x - w * 0.08, y - h * 0.08
    for (k = tiers; k >= 1; k--) {
      yy = y - h + h * k / tiers; ww = w * k / tiers
      printf " %.1f,%.1f %.1f,%.1f", x - ww, yy, x - ww * 0.55, yy - h * 0.08
    }
    printf "\n"
  }
}'

# A mountain range in flat shading: midpoint-displacement ridge over two broad
# humps, snow above a ragged line, and a translucent shadow on the right-hand
# face of every peak.
AWK_RANGE="$AWK_RNG"'
BEGIN {
  N = 256; h[0] = rnd(); h[N] = rnd(); s = 1
  for (step = N; step > 1; step /= 2) {
    for (a = 0; a < N; a += step) h[a + step / 2] = (h[a] + h[a + step]) / 2 + (rnd() - 0.5) * s
    s *= rough
  }
  for (x = 0; x <= W; x++) {
    f = x * N / W; k = int(f); if (k >= N) k = N - 1; f -= k
    env = exp(-((x - px1) / sw1) ^ 2) + 0.8 * exp(-((x - px2) / sw2) ^ 2)
    y[x] = base - amp * (hk * (h[k] * (1 - f) + h[k + 1] * f) + env)
  }
  printf "fill %s polygon", body
  for (x = 0; x <= W; x += 2) printf " %d,%.1f", x, y[x]
  printf " %d,%d 0,%d\n", W, H, H
  if (snow != "") {
    ph1 = rnd() * 6.28; ph2 = rnd() * 6.28
    for (x = 0; x <= W; x++) jag[x] = snowy + 12 * sin(x / 23.0 + ph1) + 7 * sin(x / 7.3 + ph2) + 3 * rnd()
    printf "fill %s polygon", snow
    for (x = 0; x <= W; x += 2) printf " %d,%.1f", x, y[x]
    for (x = W; x >= 0; x -= 2) printf " %d,%.1f", x, (jag[x] > y[x] ? jag[x] : y[x])
    printf "\n"
  }
  # a peak is the highest point within +-win; its shadow runs to the lowest
  # point before the next peak
  np = 0
  for (x = 1; x < W; x++) {
    ok = 1
    for (d = -win; d <= win && ok; d++) if (x + d >= 0 && x + d <= W && y[x + d] < y[x]) ok = 0
    if (ok && (np == 0 || x - pk[np] > 3)) pk[++np] = x
  }
  for (p = 1; p <= np; p++) {
    px = pk[p]; end = (p < np ? pk[p + 1] : W)
    vx = px; for (x = px; x <= end; x++) if (y[x] > y[vx]) vx = x
    foot = px + (H - y[px]) * slant; if (foot > vx) foot = vx
    printf "fill %s polygon", shade
    for (x = px; x <= vx; x++) printf " %d,%.1f", x, y[x]
    printf " %d,%d %.1f,%d\n", vx, H, foot, H
  }
}'

# Out-of-focus lights: translucent discs with a slightly brighter rim, lying
# along a soft diagonal like lights down a street at night.
AWK_BOKEH="$AWK_RNG"'
BEGIN {
  split("255,190,90 255,150,70 255,220,150 240,110,140 120,200,220 255,240,200", pal, " ")
  for (k = 0; k < n; k++) {
    x = rnd() * W; y = H * (0.35 + 0.35 * rnd()) + (x - W / 2) * 0.25 + (rnd() - 0.5) * H * 0.4
    r = rmin + rnd() * (rmax - rmin); split(pal[1 + int(rnd() * 6)], c, ",")
    a = amin + rnd() * (amax - amin); rim = a * 1.5; if (rim > 1) rim = 1
    printf "fill rgba(%d,%d,%d,%.2f) stroke rgba(%d,%d,%d,%.2f) stroke-width %.1f circle %.1f,%.1f %.1f,%.1f\n",
      c[1], c[2], c[3], a, c[1], c[2], c[3], rim, r * 0.08, x, y, x + r, y
  }
}'

# forest MVG SEED BASE AMP FMIN GAP HMIN HMAX [HEIGHT]   (HMAX 0: ground only)
forest() {
  awk -v W=$W -v H="${9:-$H}" -v seed="$2" -v base="$3" -v amp="$4" -v n=5 -v fmin="$5" \
    -v gap="$6" -v hmin="$7" -v hmax="$8" "$AWK_FOREST" >"$1"
}

# fnoise OUT SEED SIGMA... : fractal noise the size of a sample picture.
# Mirrored edges avoid bright borders; -normalize spreads the result.
fnoise() {
  local o=$1 seed=$2 s weights
  shift 2
  local args=()
  for s in "$@"; do
    args+=('(' -clone 0 -blur "0x$s" -normalize ')')
  done
  weights=$(awk -v n=$# 'BEGIN { for (k = 0; k < n; k++) t += 0.6 ^ k
    for (k = 0; k < n; k++) printf "%s%.4f,1", (k ? " " : ""), 0.6 ^ k / t }')
  im -size ${W}x${H} xc:gray50 -seed "$seed" +noise Random -channel G -separate +channel \
    -virtual-pixel mirror "${args[@]}" -delete 0 -poly "$weights" -normalize "$o"
}

# mask OUT IMAGE ALPHA : IMAGE with ALPHA (grey) as its opacity.
mask() {
  im "$2" "$3" -alpha off -compose CopyOpacity -composite "$1"
}

save_jpg() {
  im "$1" -type TrueColor -strip -quality 85 "$samples/$2"
}

sample_sunset() {
  local sx=430 sy=326 params seed base amp fmin top bottom
  clut "$tmp/c.png" '#231d52' '#5a2c6e' '#a8416a' '#e0654a' '#f59a45' '#ffd27a' '#fff0b8'
  im -size ${W}x${H} gradient:black-white -level 0,72% -colorspace sRGB "$tmp/c.png" -clut "$tmp/sky.png"
  im -size ${W}x${H} xc:black -fill white -draw "circle $sx,$sy $sx,$((sy - 50))" -blur 0x80 -level 0,60% \
    -colorspace sRGB '(' -size ${W}x${H} xc:'#ffc070' ')' -compose multiply -composite "$tmp/glow.png"
  # streaks of cloud, lit pink above and gold near the horizon
  im -size 32x120 xc:gray50 -seed 3 +noise Random -channel G -separate +channel -resize "${W}x${H}!" \
    -auto-level -level 50%,85% \
    '(' -size ${W}x${H} xc:black \
        -channel R -fx 'j<80 ? j/80*0.7 : (j<260 ? 0.7 : max(0,0.7-(j-260)/60))' -separate +channel ')' \
    -compose multiply -composite "$tmp/cloudmask.png"
  im -size ${W}x${H} gradient:'#c0507a'-'#ffc08a' "$tmp/cloudcol.png"
  mask "$tmp/clouds.png" "$tmp/cloudcol.png" "$tmp/cloudmask.png"
  im "$tmp/sky.png" "$tmp/clouds.png" -compose over -composite "$tmp/glow.png" -compose screen -composite \
    '(' -size ${W}x${H} xc:none -fill '#fff8e0' -draw "circle $sx,$sy $sx,$((sy - 28))" -blur 0x1.2 ')' \
    -compose over -composite "$tmp/scene.png"
  # hills from far to near, each a little darker, with a lighter haze at its foot
  for params in "5 352 16 1.6 #b05a78 #c87a80" "9 380 22 1.2 #7a3560 #8e4a68" \
    "13 415 24 1.0 #4a1d44 #5a2a4e" "21 452 20 0.8 #1e0c1e #241026"; do
    read -r seed base amp fmin top bottom <<<"$params"
    awk -v W=$W -v H=$H -v seed="$seed" -v base="$base" -v amp="$amp" -v n=6 -v fmin="$fmin" \
      -v hmax=0 "$AWK_FOREST" >"$tmp/hill.mvg"
    im -size ${W}x${H} xc:black -fill white -draw "$(<"$tmp/hill.mvg")" "$tmp/hillmask.png"
    im -size ${W}x${H} gradient:"$top"-"$bottom" "$tmp/hillcol.png"
    mask "$tmp/hill.png" "$tmp/hillcol.png" "$tmp/hillmask.png"
    im "$tmp/scene.png" "$tmp/hill.png" -compose over -composite "$tmp/scene.png"
  done
  save_jpg "$tmp/scene.png" "Sunset over hills.jpg"
}

sample_nebula() {
  fnoise "$tmp/gas.png" 25 80 28 9 3
  fnoise "$tmp/dust.png" 13 70 24 8 2.5
  # brightest along a tilted band through the middle, like a galactic lane
  im -size ${W}x${H} xc:black -fill white -draw "ellipse 320,240 330,150 0,360" -distort SRT 25 \
    -blur 0x90 -auto-level "$tmp/lane.png"
  # dark dust where the dust noise crosses its middle value
  im "$tmp/gas.png" "$tmp/lane.png" "$tmp/dust.png" \
    -channel R -fx 'den=u^1.8*(0.15+1.3*v); dark=1-0.7*exp(-((u[2]-0.5)*7)^2); den*dark*1.3' \
    -separate +channel "$tmp/density.png"
  clut "$tmp/c.png" '#2a0a4a' '#7a1d7a' '#d0407a' '#f08a5a' '#50a0d0' '#1a3a8a'
  im -size ${W}x${H} xc:gray50 -seed 12 +noise Random -channel G -separate +channel \
    -virtual-pixel mirror -blur 0x90 -normalize -colorspace sRGB "$tmp/c.png" -clut "$tmp/hue.png"
  im -size ${W}x${H} xc:gray50 -seed 5 +noise Random -channel G -separate +channel -threshold 99.7% "$tmp/stars.png"
  im -size ${W}x${H} xc:gray50 -seed 6 +noise Random -channel G -separate +channel -threshold 99.994% \
    -morphology dilate disk:1 '(' +clone -blur 0x4 -auto-level -level 0,60% ')' \
    -compose screen -composite "$tmp/bright.png"
  im "$tmp/hue.png" "$tmp/density.png" -compose multiply -composite \
    '(' "$tmp/density.png" -level 60%,110% -blur 0x3 -colorspace sRGB -fill '#ffe6f0' -tint 100 ')' \
    -compose screen -composite \
    "$tmp/stars.png" -compose screen -composite "$tmp/bright.png" -compose screen -composite "$tmp/scene.png"
  save_jpg "$tmp/scene.png" "nebula.jpg"
}

sample_aurora() {
  # the curtain's lower edge, a swoop down across the sky; shared by its
  # brightness and its colour
  local edge='ctr=110+0.38*i+38*sin(2*pi*i/w*1.1+0.3)+10*sin(2*pi*i/w*4.3+2.1)+4*sin(2*pi*i/w*11.3+1); dst=j-ctr;'
  # night sky, lighter towards the horizon so that it reads as sky, not land
  clut "$tmp/c.png" '#02040c' '#04101e' '#0a2236' '#1a4656' '#2f6a66'
  im -size ${W}x${H} gradient:black-white -level 0,90% -colorspace sRGB "$tmp/c.png" -clut "$tmp/sky.png"
  im -size ${W}x${H} xc:gray50 -seed 21 +noise Random -channel G -separate +channel -threshold 99.5% \
    '(' -size ${W}x${H} gradient:white-gray30 ')' -compose multiply -composite "$tmp/stars.png"
  # vertical rays: one row of noise stretched down the frame
  im -size ${W}x1 xc:gray50 -seed 22 +noise Random -channel G -separate +channel \
    -virtual-pixel mirror -blur 0x1.5 -normalize -scale "${W}x${H}!" "$tmp/rays.png"
  # bright at the sharp lower edge, fading upwards, brighter in places along
  # its length; a fainter second curtain higher up
  im "$tmp/rays.png" -channel R -fx "$edge"' glo=(dst<0 ? exp(dst/75) : exp(-dst/5));
      ctrb=60+0.2*i+20*sin(2*pi*i/w*1.7+2.5); dstb=j-ctrb; glob=(dstb<0 ? exp(dstb/50) : exp(-dstb/5));
      vary=0.5+0.5*(0.5+0.5*sin(2*pi*i/w*2.3+1));
      (0.25+0.75*u)*(glo*vary+0.35*glob*(0.5+0.5*sin(2*pi*i/w*1.3+2)))' -separate +channel "$tmp/glow.png"
  # pale green at the edge, green, then violet towards the top
  clut "$tmp/c.png" '#b8ffd0' '#3dff8f' '#2ee0a0' '#2aa8b8' '#7a50c8' '#c040b0'
  im "$tmp/rays.png" -channel R -fx "$edge"' min(1,max(0,-dst/160))' -separate +channel \
    -colorspace sRGB "$tmp/c.png" -clut "$tmp/glow.png" -compose multiply -composite "$tmp/aurora.png"
  forest "$tmp/hills.mvg" 31 420 14 1.2 22 0 0
  forest "$tmp/trees.mvg" 41 452 10 1.0 14 30 80
  # light spills a little upwards from the edge, and lights the sky around
  im "$tmp/sky.png" "$tmp/stars.png" -compose screen -composite "$tmp/aurora.png" -compose screen -composite \
    '(' "$tmp/aurora.png" -blur 0x6 -roll +0-8 ')' -compose screen -composite \
    '(' "$tmp/aurora.png" -blur 0x40 -evaluate multiply 0.5 ')' -compose screen -composite \
    -fill '#0c1a22' -draw "$(<"$tmp/hills.mvg")" -fill '#020407' -draw "$(<"$tmp/trees.mvg")" "$tmp/scene.png"
  save_jpg "$tmp/scene.png" "Aurora_02.JPG"
}

sample_ripples() {
  # two drops; the rings are squashed into ellipses as seen from a low angle
  im -size ${W}x${H} xc:black -channel R -fx 'dxa=i-300; dya=(j-250)*2.4; ra=hypot(dxa,dya);
      dxb=i-480; dyb=(j-350)*2.4; rb=hypot(dxb,dyb);
      0.5+0.32*sin(ra/7)*exp(-ra/260)*(ra>6)+0.18*sin(rb/6)*exp(-rb/150)' -separate +channel "$tmp/height.png"
  im "$tmp/height.png" -shade 110x40 -normalize -level 20%,100% "$tmp/light.png"
  im -size ${W}x${H} gradient:'#9fd4e8'-'#0b3d5c' "$tmp/light.png" -compose overlay -composite "$tmp/scene.png"
  save_jpg "$tmp/scene.png" "ripples.jpg"
}

# mountains MVG SEED BASE AMP ROUGH PEAK1 WIDTH1 PEAK2 WIDTH2 HUMPS BODY SNOW SNOWLINE SHADE
# (SNOW '' for none) on a canvas 330 high, the lake's horizon.
mountains() {
  awk -v W=$W -v H=330 -v win=30 -v slant=0.35 -v seed="$2" -v base="$3" -v amp="$4" -v rough="$5" \
    -v px1="$6" -v sw1="$7" -v px2="$8" -v sw2="$9" -v hk="${10}" -v body="${11}" -v snow="${12}" \
    -v snowy="${13}" -v shade="${14}" "$AWK_RANGE" >"$1"
}

sample_mountain_lake() {
  local hz=330 params x y scale puffs=""
  mountains "$tmp/far.mvg" 7 300 70 0.6 120 160 560 150 1.2 '#b4c4da' '' 0 '#8fa3c440'
  mountains "$tmp/main.mvg" 3 320 170 0.6 250 130 450 100 1.4 '#7d8ba0' '#f4f7fb' 205 '#22304a55'
  mountains "$tmp/near.mvg" 12 336 50 0.55 100 120 560 150 1.0 '#3c5a48' '' 0 '#1c2e2440'
  forest "$tmp/shore.mvg" 5 334 4 3 6 10 26 $hz
  # a few flat clouds to match the flat mountains; the blue-grey copy
  # underneath shows as a shaded lower rim
  for params in "70 70 1.0" "430 50 0.7" "260 110 0.5"; do
    read -r x y scale <<<"$params"
    puffs+=$(awk -v x="$x" -v y="$y" -v s="$scale" 'BEGIN {
      printf "circle %.1f,%.1f %.1f,%.1f\n", x, y, x, y - 16 * s
      printf "circle %.1f,%.1f %.1f,%.1f\n", x + 24 * s, y - 10 * s, x + 24 * s, y - 34 * s
      printf "circle %.1f,%.1f %.1f,%.1f\n", x + 50 * s, y - 2 * s, x + 50 * s, y - 20 * s
      printf "circle %.1f,%.1f %.1f,%.1f\n", x + 70 * s, y + 2 * s, x + 70 * s, y - 10 * s
      printf "roundrectangle %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", x - 12 * s, y - 4 * s, x + 82 * s, y + 12 * s, 8 * s, 8 * s
    }')$'\n'
  done
  im -size ${W}x${hz} xc:none -fill '#c9d6e6' -draw "$puffs" \
    '(' -size ${W}x${hz} xc:none -fill white -draw "$puffs" -roll +0-4 ')' -compose over -composite \
    -channel A -evaluate multiply 0.9 +channel "$tmp/clouds.png"
  im -size ${W}x${hz} gradient:'#3f78bd'-'#dbe9f3' "$tmp/clouds.png" -compose over -composite \
    -draw "$(<"$tmp/far.mvg")" -draw "$(<"$tmp/main.mvg")" -draw "$(<"$tmp/near.mvg")" \
    -fill '#1d2b1f' -draw "$(<"$tmp/shore.mvg")" "$tmp/land.png"
  # the lake mirrors the land, a little darker and bluer, softened vertically
  # and crossed by faint light streaks
  im -size 160x150 xc:gray50 -seed 4 +noise Random -channel G -separate +channel -resize "${W}x150!" \
    -virtual-pixel mirror -morphology Convolve Blur:0x12,0 -normalize -level 70%,100% -level 0,250% \
    -evaluate multiply 0.35 "$tmp/streaks.png"
  im "$tmp/land.png" \
    '(' "$tmp/land.png" -flip -virtual-pixel mirror -morphology Convolve Blur:0x1.5,90 \
        -fill '#143250' -colorize 35% -modulate 80 ')' -append -crop ${W}x${H}+0+0 +repage \
    '(' -size ${W}x${hz} xc:black "$tmp/streaks.png" -append ')' -compose screen -composite "$tmp/scene.png"
  save_jpg "$tmp/scene.png" "mountain-lake.jpg"
}

sample_checker_floor() {
  local r=70 x=400 y=330
  # The floor is point-sampled at four times the size and then shrunk: the
  # default filter spends minutes averaging the endless rows at the horizon.
  im '(' xc:'#efe9dc' xc:'#3a3440' +append ')' '(' xc:'#3a3440' xc:'#efe9dc' +append ')' -append \
    -scale 128x128 "$tmp/tile.png"
  im -size 1024x1024 "tile:$tmp/tile.png" -alpha set -mattecolor none -virtual-pixel tile -filter point \
    -define distort:viewport=2560x1920+0+0 \
    -distort Perspective '0,0 1000,1160  1024,0 1880,1160  1024,1024 3280,2240  0,1024 -560,2240' \
    -filter triangle -resize 25% "$tmp/floor.png"
  # haze: the floor fades into the sky towards the horizon
  im "$tmp/floor.png" -alpha extract \
    '(' -size ${W}x${H} xc:black -channel R -fx 'j<205 ? 0 : min(1,((j-205)/110))^0.8' -separate +channel ')' \
    -compose multiply -composite "$tmp/fade.png"
  mask "$tmp/floor2.png" "$tmp/floor.png" "$tmp/fade.png"
  # a glossy red ball lit from the upper left: diffuse, then a specular spot
  local ball="dx=(i-$r+0.5)/$r; dy=(j-$r+0.5)/$r; rr=dx*dx+dy*dy; nz=sqrt(max(0,1-rr));"
  im -size $((2 * r))x$((2 * r)) xc:black \
    -channel R -fx "$ball lam=max(0,-0.45*dx-0.55*dy+0.70*nz); rr<1 ? 0.12+0.8*lam : 0" \
    -separate +channel "$tmp/diffuse.png"
  im -size $((2 * r))x$((2 * r)) xc:black \
    -channel R -fx "$ball hl=sqrt(0.45*0.45+0.55*0.55+1.7*1.7); nh=max(0,(-0.45*dx-0.55*dy+1.7*nz)/hl);
                    rr<1 ? pow(nh,60) : 0" -separate +channel \
    "$tmp/params.png"
  im -size $((2 * r))x$((2 * r)) xc:black -fill white -draw "circle $r,$r $r,0" "$tmp/disc.png"
  im "$tmp/diffuse.png" -colorspace sRGB '(' -size $((2 * r))x$((2 * r)) xc:'#c8202a' ')' \
    -compose multiply -composite "$tmp/params.png" -compose screen -composite "$tmp/ballcol.png"
  mask "$tmp/ball.png" "$tmp/ballcol.png" "$tmp/disc.png"
  im -size ${W}x${H} gradient:'#3d7cc9'-'#e6eef5' "$tmp/floor2.png" -compose over -composite \
    '(' -size ${W}x${H} xc:none -fill '#00000090' \
        -draw "ellipse $((x + 18)),$((y + r - 4)) $((r + 10)),$((r / 4)) 0,360" -blur 0x8 ')' \
    -compose over -composite "$tmp/ball.png" -geometry +$((x - r))+$((y - r)) -compose over -composite \
    "$tmp/scene.png"
  save_jpg "$tmp/scene.png" "checker_floor.jpg"
}

sample_sea() {
  local hz=250 sx=200 sy=120
  local flat='0,0 -200,0  640,0 840,0  640,480 640,250  0,480 0,250'
  im -size ${W}x${hz} gradient:'#2a64ad'-'#d6e6f0' \
    '(' -size ${W}x${hz} xc:black -fill white -draw "circle $sx,$sy $sx,$((sy - 30))" -blur 0x60 -level 0,50% \
        -colorspace sRGB -fill '#fff4d8' -tint 100 ')' -compose screen -composite \
    -fill '#fffdf2' -draw "circle $sx,$sy $sx,$((sy - 18))" "$tmp/sky.png"
  # clouds: lumpy noise laid back in perspective, so they flatten towards the horizon
  im -size ${W}x${H} xc:gray50 -seed 31 +noise Random -channel G -separate +channel -virtual-pixel mirror \
    '(' -clone 0 -blur 0x36 -normalize ')' '(' -clone 0 -blur 0x12 -normalize ')' \
    '(' -clone 0 -blur 0x4 -normalize ')' \
    -delete 0 -poly '0.55,1 0.3,1 0.15,1' -normalize -distort Perspective "$flat" \
    -crop ${W}x${hz}+0+0 +repage "$tmp/cn.png"
  im "$tmp/cn.png" -level 60%,74% "$tmp/cmask.png"
  # white where the sun catches them, soft blue-grey in their shade
  clut "$tmp/c.png" '#aab6c8' '#dfe6ef' '#ffffff'
  im "$tmp/cn.png" -blur 0x2 -shade 120x45 -normalize -colorspace sRGB "$tmp/c.png" -clut "$tmp/ccol.png"
  mask "$tmp/clouds.png" "$tmp/ccol.png" "$tmp/cmask.png"
  # waves: noise smeared sideways, then laid flat towards the horizon
  im -size 1280x1280 xc:gray50 -seed 32 +noise Random -channel G -separate +channel -virtual-pixel tile \
    -morphology Convolve Blur:0x10,0 -blur 0x1.2 -normalize \
    -distort Perspective '0,0 250,0  1280,0 390,0  1280,1280 1100,230  0,1280 -460,230' \
    -crop ${W}x230+0+0 +repage "$tmp/waves.png"
  # glitter: wave crests inside a path below the sun that widens towards us
  im "$tmp/waves.png" -level 65%,90% \
    '(' -size ${W}x230 xc:black -channel R -fx "dx=(i-$sx)/(12+j*0.6); exp(-dx*dx)" -separate +channel ')' \
    -compose multiply -composite \
    -colorspace sRGB -fill '#fff6dc' -tint 100 "$tmp/glitter.png"
  im -size ${W}x230 gradient:'#4f8bb8'-'#0c355a' '(' "$tmp/waves.png" -level -20%,120% ')' \
    -compose overlay -composite "$tmp/glitter.png" -compose screen -composite "$tmp/sea.png"
  im "$tmp/sky.png" "$tmp/clouds.png" -compose over -composite "$tmp/sea.png" -append "$tmp/scene.png"
  save_jpg "$tmp/scene.png" "Sea horizon.jpg"
}

sample_forest() {
  local params seed base amp fmin gap hmin hmax colour
  clut "$tmp/c.png" '#2a2750' '#5a4a7a' '#b0709a' '#f09a82' '#f8c898'
  im -size ${W}x${H} gradient:black-white -level 0,75% -colorspace sRGB "$tmp/c.png" -clut \
    '(' -size ${W}x${H} xc:black -fill white -draw "circle 500,95 500,73" -blur 0x14 -level 0,60% ')' \
    -compose screen -composite -fill '#fdf3e0' -draw "circle 500,95 500,75" "$tmp/scene.png"
  im -size ${W}x${H} xc:'#f2c3b0' "$tmp/mistcol.png"
  # ranks of pines, far to near; mist gathers at the foot of each rank first
  for params in "51 250 16 1.4 7 14 34 #b27c98" "52 290 18 1.1 8 20 48 #8a5c80" \
    "53 330 16 0.9 10 30 70 #5e3e62" "54 380 14 0.8 13 45 100 #382640" "55 440 10 0.7 18 70 150 #160f1c"; do
    read -r seed base amp fmin gap hmin hmax colour <<<"$params"
    forest "$tmp/trees.mvg" "$seed" "$base" "$amp" "$fmin" "$gap" "$hmin" "$hmax"
    im -size ${W}x${H} xc:black -channel R -fx "j<$base-90 ? 0 : min(1,(j-($base-90))/80)*0.45" \
      -separate +channel "$tmp/mistmask.png"
    mask "$tmp/mist.png" "$tmp/mistcol.png" "$tmp/mistmask.png"
    im "$tmp/scene.png" "$tmp/mist.png" -compose over -composite \
      -fill "$colour" -draw "$(<"$tmp/trees.mvg")" "$tmp/scene.png"
  done
  save_jpg "$tmp/scene.png" "Forest at dusk.jpg"
}

sample_bokeh() {
  local params seed n rmin rmax amin amax blur
  im -size ${W}x${H} gradient:'#0d0a14'-'#2a1420' \
    '(' -size ${W}x${H} xc:black -fill '#5a2a1a' -draw "ellipse 420,300 260,140 0,360" -blur 0x80 ')' \
    -compose screen -composite "$tmp/scene.png"
  # big faint discs are the most out of focus, small bright ones the least
  for params in "61 40 40 70 0.10 0.25 6" "62 38 22 45 0.18 0.40 2" "63 30 10 24 0.30 0.60 0.8"; do
    read -r seed n rmin rmax amin amax blur <<<"$params"
    awk -v W=$W -v H=$H -v seed="$seed" -v n="$n" -v rmin="$rmin" -v rmax="$rmax" \
      -v amin="$amin" -v amax="$amax" "$AWK_BOKEH" >"$tmp/lights.mvg"
    im -size ${W}x${H} xc:black -draw "$(<"$tmp/lights.mvg")" -blur "0x$blur" "$tmp/lights.png"
    im "$tmp/scene.png" "$tmp/lights.png" -compose screen -composite "$tmp/scene.png"
  done
  save_jpg "$tmp/scene.png" "bokeh-lights.jpg"
}

sample_dunes() {
  # asymmetric ridges (long gentle climb, short steep drop) bent by smooth
  # noise, lit by a low sun and laid flat in perspective
  noise "$tmp/warp.png" 512 512 71 40 15
  clut "$tmp/c.png" '#5a2e1a' '#a0582e' '#d88a4a' '#f0b06a' '#fbd39a'
  im "$tmp/warp.png" \
    -channel R -fx 'ph=i/w+5*j/h+1.4*u; fr=ph-floor(ph); fr<0.75 ? fr/0.75 : (1-fr)/0.25' -separate +channel \
    -virtual-pixel tile -blur 0x2.5 -shade 120x22 -normalize -colorspace sRGB "$tmp/c.png" -clut \
    -resize 200% -alpha set -mattecolor none -define distort:viewport=${W}x300+0+0 \
    -distort Perspective '0,0 200,0  1024,0 440,0  1024,1024 900,300  0,1024 -260,300' +repage "$tmp/sand.png"
  im -size ${W}x180 gradient:'#2f6cb8'-'#f0dcc2' "$tmp/sand.png" -append "$tmp/scene.png"
  save_jpg "$tmp/scene.png" "Desert_dunes.jpg"
}

SAMPLES=("Sunset over hills.jpg" nebula.jpg Aurora_02.JPG ripples.jpg mountain-lake.jpg
  checker_floor.jpg "Sea horizon.jpg" "Forest at dusk.jpg" bokeh-lights.jpg Desert_dunes.jpg)

make_samples() {
  mkdir -p "$samples"
  sample_sunset
  sample_nebula
  sample_aurora
  sample_ripples
  sample_mountain_lake
  sample_checker_floor
  sample_sea
  sample_forest
  sample_bokeh
  sample_dunes
}

# ---------------------------------------------------------------- checks

# check FILE FORMAT WxH [MAXBYTES]
check() {
  local f=$1 fmt=$2 geo=$3 max=${4:-} got size
  [[ -f $f ]] || { echo "make_appfiles: $f was not written" >&2; return 1; }
  got=$(im "${f}[0]" -format '%m %wx%h' info:)
  if [[ $got != "$fmt $geo" ]]; then
    echo "make_appfiles: $f is $got, expected $fmt $geo" >&2
    return 1
  fi
  size=$(wc -c <"$f")
  if [[ -n $max && $size -gt $max ]]; then
    echo "make_appfiles: $f is $size bytes, limit $max" >&2
    return 1
  fi
}

check_buttons() {
  check "$out/p2hprev.gif" GIF 35x35
  check "$out/p2hnext.gif" GIF 35x35
  check "$out/homebutt.gif" GIF 70x35
}

check_tiles() {
  check "$out/image2.jpg" JPEG 256x256 102400
  check "$out/cloth044.jpg" JPEG 256x256 102400
  check "$out/marb017.jpg" JPEG 256x256 102400
  check "$out/natfl004.jpg" JPEG 256x256 102400
  check "$out/paper006.gif" GIF 128x128 102400
}

check_samples() {
  local f
  for f in "${SAMPLES[@]}"; do
    check "$samples/$f" JPEG 640x480 307200
  done
}

mkdir -p "$out"
steps=("$@")
[[ ${#steps[@]} -gt 0 ]] || steps=(buttons tiles samples)
for step in "${steps[@]}"; do
  case $step in
    buttons | tiles | samples)
      "make_$step"
      "check_$step"
      ;;
    *) echo "usage: $0 [buttons|tiles|samples]..." >&2; exit 2 ;;
  esac
done
