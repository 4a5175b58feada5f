# How much each control point weighs along the whole curve: P0 alone at the start, P3 alone at
# the end, which is why repeating them pins the curve there. Data: curve_data influence STEPS.
width = 760
height = 440
load "docs/figures/terminal.gp"
set title "Each control point's total weight along the curve"
set xlabel "along the curve: segment 1 from 0 to 1, segment 2 from 1 to 2, ..."
set ylabel "weight"
set xrange [0:5]
set yrange [0:1.08]
set key outside right
set grid ytics
set xtics 1
array colour[4] = ["#E69F00", "#56B4E9", "#009E73", "#D55E00"]
do for [i=1:4] { set arrow from i, 0 to i, 1.08 nohead dt 3 lc rgb "#999999" }
do for [i=1:5] { set label sprintf("segment %d", i) at i - 0.5, 1.04 center }
# On a phone: the key below, the segments' names short.
if (narrow) {
  set key outside bottom center horizontal
  do for [i=1:5] { set label i sprintf("seg. %d", i) at i - 0.5, 1.04 center }
}
array dash[4] = [1, 2, 4, 5]
# Each line named on the line itself, not by colour alone.
set label "P0" at 0.25, 0.9 tc rgb colour[1]
set label "P1" at 1.5, 0.7 center tc rgb colour[2]
set label "P2" at 3.5, 0.7 center tc rgb colour[3]
set label "P3" at 4.75, 0.9 right tc rgb colour[4]
plot for [i=1:4] data using 1:(column(i + 1)) with lines lw 2.5 dt dash[i] lc rgb colour[i] \
       title sprintf("P%d", i - 1)
