# The terminal every plot is drawn on; a plot sets its own size, width and height in px, then
# loads this. With narrow set (scripts/figures.sh -e "narrow=1"), the version for phones:
# narrow_width px wide and narrow_height high (by default 1.4 times as tall as the plot's own
# shape, room for a key below), its text scaled by text_scale. With text_sizes and picture set,
# it adds "PICTURE PX" to the file text_sizes: the smallest text's size, in the picture's px
# (cairo draws a point as 4/3 px), for the check of what a phone shows (docs_images_test.py).
if (!exists("narrow")) narrow = 0
narrow_width = 720
text_scale = 1.25
points = 11 # no text is set smaller
if (exists("text_sizes")) {
  set print text_sizes append
  print sprintf("%s %.2f", picture, points * 4.0 / 3 * (narrow ? text_scale : 1))
  unset print
}
if (narrow) {
  if (!exists("narrow_height")) { narrow_height = int(1.4 * height * narrow_width / width + 0.5) }
  set terminal pngcairo size narrow_width, narrow_height \
    font "DejaVu Sans,".points fontscale text_scale
} else {
  set terminal pngcairo size width, height font "DejaVu Sans,".points
}
