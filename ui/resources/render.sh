#!/usr/bin/env bash
# Renders the artwork's SVG sources to the PNG files the build bakes into pixels:
# the picture as 24-bit colour, the icon in 16 colours, the glyphs with alpha.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"

rsvg-convert picture.svg -o picture.tmp.png
convert picture.tmp.png -background 'rgb(234,234,244)' -flatten -type TrueColor -define png:color-type=2 picture.png
rm picture.tmp.png

rsvg-convert icon.svg -o icon.tmp.png
convert icon.tmp.png -background 'rgb(192,192,192)' -alpha remove -colors 16 -define png:color-type=3 icon.png
rm icon.tmp.png

for glyph in check door folder_closed folder_open folder_current; do
  rsvg-convert "$glyph.svg" -o "$glyph.png"
done
