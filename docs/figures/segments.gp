# The curve's segments, each in its own colour and dash pattern (segment_styles.gp), the joins
# marked and the control polygon behind: seen from the front (x across, y up), with the two
# short end segments enlarged (segment 1 from above), and from above (x across, z towards the
# camera), since the curve is in 3D.
# Data: curve_data curve LEVEL: a block per segment, then the joins, then the polygon.
width = 960
height = 760
# On a phone: the front view on top, the two ends side by side, the view from above below.
narrow_height = 1300
load "docs/figures/terminal.gp"
load "docs/figures/segment_styles.gp"
load "docs/figures/curve_counts.gp"
grey = "#9a9a9a"
joins = segment_count
polygon = segment_count + 1
last = segment_count - 1 # the last segment's block
set multiplot title sprintf("The %s segments of the curve", count_word(segment_count)) font ",14"

set style textbox opaque noborder

# Front view.
if (narrow) { set origin 0, 0.55; set size 1, 0.42 } else { set origin 0, 0.38; set size 1, 0.58 }
set title "seen from the front (the viewer's camera is in front, a little above)"
set xlabel "x"
set ylabel "y"
stats [*:*][*:*] data index polygon using 1:2 nooutput
set xrange [range_low(-11.5, 11.5, STATS_min_x, STATS_max_x, 1.5): \
            range_high(-11.5, 11.5, STATS_min_x, STATS_max_x, 1.5)]
set yrange [range_low(-1, 11.5, STATS_min_y, STATS_max_y, 1.5): \
            range_high(-1, 11.5, STATS_min_y, STATS_max_y, 1.5)]
set size ratio -1
if (narrow) {
  set key outside bottom center horizontal maxcols 3
} else {
  set key outside right top
}
set grid
plot data index polygon using 1:2 with linespoints dt 2 lw 1 lc rgb grey pt 6 ps 1.2 \
       title "control polygon", \
     data index polygon using 1:2:(sprintf("P%d", $0)) with labels offset 1.8, 0.9 notitle, \
     for [i=0:last] data index i using 1:2 with lines lw 3 dt segment_dash(i + 1) \
       lc rgb segment_colour(i + 1) title sprintf("segment %d", i + 1), \
     data index joins using 1:2 with points pt 7 ps 1.2 lc rgb "black" title "joins"

unset key
set size noratio
set size ratio 0
# Segment 1, enlarged: a straight piece from P0 along the polygon's first edge. It lies on
# y = 10, as P0 and P1 do, so the front view would show it straight whatever it did; from above
# (x and z) it is seen to follow the edge towards P1.
set origin 0, 0
set size 0.33, 0.38
set title "segment 1, enlarged, from above (near P0)"
if (narrow) {
  set origin 0, 0.28
  set size 0.5, 0.27
  set title "segment 1, enlarged,\nfrom above (near P0)"
}
stats [*:*][*:*] data index 0 using 1:3 nooutput
set xrange [range_low(8.9, 10.1, STATS_min_x, STATS_max_x, 0.2): \
            range_high(8.9, 10.1, STATS_min_x, STATS_max_x, 0.2)]
set xtics 0.4
set yrange [range_low(-0.1, 0.5, STATS_min_y, STATS_max_y, 0.1): \
            range_high(-0.1, 0.5, STATS_min_y, STATS_max_y, 0.1)]
set ylabel "z"
plot data index polygon using 1:3 with linespoints dt 2 lw 1 lc rgb grey pt 6 ps 1.2, \
     data index polygon using 1:3:(sprintf("P%d", $0)) with labels offset 0, 0.8, \
     for [i=0:last] data index i using 1:3 with lines lw 3 dt segment_dash(i + 1) \
       lc rgb segment_colour(i + 1), \
     data index joins using 1:3 with points pt 7 ps 1.2 lc rgb "black"

# The last segment, enlarged: a straight piece along the last edge into the last point.
set origin 0.33, 0
set title sprintf("segment %d, enlarged (near P%d)", segment_count, last_point)
if (narrow) {
  set origin 0.5, 0.28
  set title sprintf("segment %d, enlarged\n(near P%d)", segment_count, last_point)
}
stats [*:*][*:*] data index last using 1:2 nooutput
set xrange [range_low(-10.2, -8.6, STATS_min_x, STATS_max_x, 0.2): \
            range_high(-10.2, -8.6, STATS_min_x, STATS_max_x, 0.2)]
set xtics 0.4
set yrange [range_low(3.9, 5.2, STATS_min_y, STATS_max_y, 0.1): \
            range_high(3.9, 5.2, STATS_min_y, STATS_max_y, 0.1)]
set ylabel "y"
plot data index polygon using 1:2 with linespoints dt 2 lw 1 lc rgb grey pt 6 ps 1.2, \
     data index polygon using 1:2:(sprintf("P%d", $0)) with labels offset 0, 0.8, \
     for [i=0:last] data index i using 1:2 with lines lw 3 dt segment_dash(i + 1) \
       lc rgb segment_colour(i + 1), \
     data index joins using 1:2 with points pt 7 ps 1.2 lc rgb "black"

# Seen from above: the depth the front view leaves out.
set xtics autofreq
set origin 0.66, 0
set size 0.34, 0.38
if (narrow) { set origin 0, 0; set size 1, 0.27 }
set title "seen from above"
set ylabel "z (towards the camera)"
stats [*:*][*:*] data index polygon using 1:3 nooutput
set xrange [range_low(-11.5, 11.5, STATS_min_x, STATS_max_x, 1.5): \
            range_high(-11.5, 11.5, STATS_min_x, STATS_max_x, 1.5)]
set yrange [range_low(-2.6, 2.6, STATS_min_y, STATS_max_y, 0.6): \
            range_high(-2.6, 2.6, STATS_min_y, STATS_max_y, 0.6)]
plot data index polygon using 1:3 with linespoints dt 2 lw 1 lc rgb grey pt 6 ps 1.2, \
     data index polygon using 1:3:(sprintf("P%d", $0)) with labels offset 0, 0.8, \
     for [i=0:last] data index i using 1:3 with lines lw 3 dt segment_dash(i + 1) \
       lc rgb segment_colour(i + 1), \
     data index joins using 1:3 with points pt 7 ps 1.2 lc rgb "black"
unset multiplot
