# How much each control point weighs along the whole curve: P0 alone at the start, the last
# point alone at the end, which is why repeating them pins the curve there.
# Data: curve_data influence STEPS: u, then a column per control point.
width = 760
height = 440
load "docs/figures/terminal.gp"
load "docs/figures/curve_counts.gp"
set title "Each control point's total weight along the curve"
set xlabel "along the curve: segment 1 from 0 to 1, segment 2 from 1 to 2, ..."
set ylabel "weight"
set xrange [0:segment_count]
set yrange [0:1.08]
set key outside right
set grid ytics
set xtics 1
do for [i=1:segment_count - 1] { set arrow from i, 0 to i, 1.08 nohead dt 3 lc rgb "#999999" }
do for [i=1:segment_count] { set label sprintf("segment %d", i) at i - 0.5, 1.04 center }
# On a phone: the key below, the segments' names short.
if (narrow) {
  set key outside bottom center horizontal
  do for [i=1:segment_count] { set label i sprintf("seg. %d", i) at i - 0.5, 1.04 center }
}
# Each line named on the line itself, not by colour alone: the end points where they weigh
# most, the inner points over their peaks (the second and the last but one a half segment
# nearer their ends).
set label "P0" at 0.25, 0.9 tc rgb point_colour(0)
set label sprintf("P%d", last_point) at segment_count - 0.25, 0.9 right \
  tc rgb point_colour(last_point)
do for [k=1:last_point - 1] {
  set label sprintf("P%d", k) \
    at (k == 1 ? 1.5 : k == last_point - 1 ? segment_count - 1.5 : k + 1), 0.7 center \
    tc rgb point_colour(k)
}
plot for [i=1:point_count] data using 1:(column(i + 1)) with lines lw 2.5 dt point_dash(i - 1) \
       lc rgb point_colour(i - 1) title sprintf("P%d", i - 1)
