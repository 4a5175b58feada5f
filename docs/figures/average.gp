# One point of the curve built as a weighted average: the four points its segment averages,
# each drawn with a disc whose area is its weight and named with that weight, the point they
# make, and the same weights as bars that add up to 1. Data: curve_data average U (avg) and
# curve_data curve 20 (data).
width = 880
height = 440
# On a phone: the title on two lines, the points above their weights.
narrow_height = 920
load "docs/figures/terminal.gp"
load "docs/figures/curve_counts.gp"
heading = "One point of the curve, a weighted average of four points"
if (narrow) { heading = "One point of the curve,\na weighted average of four points" }
set multiplot title heading font ",14"
grey = "#7a7a7a"

if (narrow) { set origin 0, 0.4; set size 1, 0.52 } else { set origin 0, 0; set size 0.62, 0.94 }
set title "the four points, each drawn as large as its weight"
set xlabel "x"
set ylabel "y"
stats [*:*][*:*] data index segment_count + 1 using 1:2 nooutput
set xrange [range_low(-12, 12.5, STATS_min_x, STATS_max_x, 2): \
            range_high(-12, 12.5, STATS_min_x, STATS_max_x, 2)]
set yrange [range_low(-1.5, 12, STATS_min_y, STATS_max_y, 2): \
            range_high(-1.5, 12, STATS_min_y, STATS_max_y, 2)]
set size ratio -1
unset key
plot avg index 0 using 2:3 with lines dt 2 lw 1.5 lc rgb grey, \
     for [i=0:segment_count - 1] data index i using 1:2 with lines lw 2 lc rgb "#3a9a3a", \
     avg index 0 using 2:3:(sqrt($5) * 3.2) with circles fs transparent solid 0.35 \
       lc rgb "#0072B2", \
     avg index 0 using 2:3:(sprintf("P%d: %.3f", $1, $5)) with labels offset 0, 1.6 \
       font ",11", \
     avg index 1 using 1:2 with points pt 7 ps 1.6 lc rgb "black", \
     avg index 1 using 1:2:("the point") with labels offset 3.6, -0.9 font ",11"

set size noratio
if (narrow) {
  set origin 0.1, 0
  set size 0.8, 0.4
} else {
  set origin 0.62, 0.06
  set size 0.38, 0.84
}
set title "their weights add up to 1"
set xlabel ""
set ylabel "weight"
set xrange [-0.6:3.6]
set yrange [0:1.05]
set style fill solid 0.6 border -1
set boxwidth 0.6
set xtics ("A" 0, "B" 1, "C" 2, "D" 3)
set grid ytics
plot avg index 0 using 0:5 with boxes lc rgb "#0072B2", \
     avg index 0 using 0:5:(sprintf("P%d\n%.3f", $1, $5)) with labels offset 0, 1.4
unset multiplot
