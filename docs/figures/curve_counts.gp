# The curve's counts, as the program reports them (curve_data facts; scripts/figures.sh passes
# -e "point_count=N; segment_count=M"), and what the plots derive from them: the counts said as
# words, the points' and segments' colours taken in turn, and each hand-set axis range kept
# while the data it frames lies inside it, else widened to the data with a margin. Loaded by the
# plots that show the whole curve, after terminal.gp.
if (!exists("point_count")) point_count = 4
if (!exists("segment_count")) segment_count = point_count + 1
last_point = point_count - 1
count_word(n) = n < 13 ? \
  word("zero one two three four five six seven eight nine ten eleven twelve", n + 1) : \
  sprintf("%d", n)
# Each control point in its own colour and dash pattern, P0 first, in every plot that tells
# them apart.
array point_colours[8] = ["#E69F00", "#56B4E9", "#009E73", "#D55E00", "#CC79A7", "#0072B2", \
                          "#F0E442", "#7a4a00"]
array point_dashes[8] = [1, 2, 4, 5, 3, 1, 2, 4]
point_colour(k) = point_colours[1 + k % 8] # point k, counted from 0
point_dash(k) = point_dashes[1 + k % 8]
range_low(low, high, data_low, data_high, margin) = \
  data_low >= low && data_high <= high ? low : data_low - margin
range_high(low, high, data_low, data_high, margin) = \
  data_low >= low && data_high <= high ? high : data_high + margin
