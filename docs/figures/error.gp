# The largest gap between the drawn polyline and the curve: for each level of detail L, on
# logarithmic axes, beside a line falling as 1/L^2 through the gap at the largest L, which the
# measured gaps approach as L grows, and a line at the gap a question on the page asks about,
# with the first level below it marked; and, enlarged, where that gap lies at L = 2, a chord
# cutting across the curve.
# Data: curve_data error LEVEL (data) and curve_data gap 2 (gap); threshold, the gap to mark.
width = 1000
height = 420
narrow_height = 940 # on a phone, the two plots one above the other
load "docs/figures/terminal.gp"
stats data using 1 nooutput
largest = STATS_max
stats data using ($1 == largest ? $2 : NaN) nooutput
atLargest = STATS_min
stats data using ($2 < threshold ? $1 : NaN) nooutput
firstBelow = STATS_min
stats gap index 3 using 1 nooutput
size = STATS_min
set multiplot

if (narrow) { set origin 0, 0.44; set size 1, 0.56 } else { set origin 0, 0; set size 0.6, 1 }
set title "The largest gap between the straight pieces and the curve"
set xlabel "level of detail L (samples per segment), logarithmic"
set ylabel "largest gap (units of the points' coordinates)"
set logscale xy
set xtics (2, 3, 5, 10, 20, 30)
set grid
set key top right
set xrange [1.8:34]
set arrow from graph 0, first threshold to graph 1, first threshold nohead lw 1.5 dt 3 \
  lc rgb "black"
set label sprintf("%g", threshold) at graph 0.02, first threshold offset 0, 0.6
plot atLargest * (largest / x)**2 with lines lw 1.5 dt 2 lc rgb "#7a7a7a" \
       title sprintf("falling as 1/L², through L = %d", largest), \
     data using 1:2 with linespoints lw 2 pt 7 ps 0.8 lc rgb "#0072B2" title "measured", \
     data using 1:($1 == 2 || $1 == 5 ? $2 : NaN): \
       (sprintf("L = %d: %.3f", $1, $2)) with labels offset 5, 0.8 point pt 6 ps 2 notitle, \
     data using 1:($1 == firstBelow || $1 == 20 ? $2 : NaN):(sprintf("L = %d: %.3f", $1, $2)) \
       with labels offset -5, -1 point pt 6 ps 2 notitle

# The gap at L = 2, seen from the front and enlarged, y more than x so that the gap shows; it is
# measured in 3D, so its drawn length is the front view's share of it.
unset logscale
if (narrow) { set origin 0, 0; set size 1, 0.44 } else { set origin 0.6, 0; set size 0.4, 1 }
set title "at L = 2, where it is largest\n(front view, enlarged, y stretched)"
set xlabel "x"
set ylabel "y"
set xrange [-7.8:-3.6]
set yrange [2.1:3.3]
set ytics 0.2
set xtics autofreq
set key top center
plot gap index 1 using 1:2 with lines lw 3 lc rgb "#009E73" title "the curve", \
     gap index 0 using 1:2 with linespoints lw 2 dt 2 pt 6 ps 1.5 lc rgb "#0072B2" \
       title "chords (L = 2)", \
     gap index 2 using 1:2 with linespoints lw 2.5 pt 7 ps 0.6 lc rgb "#D55E00" \
       title sprintf("largest gap, %.3f", size)
unset multiplot
