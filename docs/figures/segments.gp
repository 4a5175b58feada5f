# The curve's five segments, each in its own colour and dash pattern (segment_styles.gp), the
# joins marked and the control polygon behind: seen from the front (x across, y up), with the
# two short end segments enlarged (segment 1 from above), and from above (x across, z towards
# the camera), since the curve is in 3D.
# Data: curve_data curve LEVEL.
width = 960
height = 760
# On a phone: the front view on top, the two ends side by side, the view from above below.
narrow_height = 1300
load "docs/figures/terminal.gp"
load "docs/figures/segment_styles.gp"
grey = "#9a9a9a"
set multiplot title "The five segments of the curve" font ",14"

set style textbox opaque noborder

# Front view.
if (narrow) { set origin 0, 0.55; set size 1, 0.42 } else { set origin 0, 0.38; set size 1, 0.58 }
set title "seen from the front (the viewer's camera is in front, a little above)"
set xlabel "x"
set ylabel "y"
set xrange [-11.5:11.5]
set yrange [-1:11.5]
set size ratio -1
if (narrow) {
  set key outside bottom center horizontal maxcols 3
} else {
  set key outside right top
}
set grid
plot data index 6 using 1:2 with linespoints dt 2 lw 1 lc rgb grey pt 6 ps 1.2 \
       title "control polygon", \
     data index 6 using 1:2:(sprintf("P%d", $0)) with labels offset 1.8, 0.9 notitle, \
     for [i=0:4] data index i using 1:2 with lines lw 3 dt dash[i + 1] lc rgb colour[i + 1] \
       title sprintf("segment %d", i + 1), \
     data index 5 using 1:2 with points pt 7 ps 1.2 lc rgb "black" title "joins"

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
set xrange [8.9:10.1]
set xtics 0.4
set yrange [-0.1:0.5]
set ylabel "z"
plot data index 6 using 1:3 with linespoints dt 2 lw 1 lc rgb grey pt 6 ps 1.2, \
     data index 6 using 1:3:(sprintf("P%d", $0)) with labels offset 0, 0.8, \
     for [i=0:4] data index i using 1:3 with lines lw 3 dt dash[i + 1] lc rgb colour[i + 1], \
     data index 5 using 1:3 with points pt 7 ps 1.2 lc rgb "black"

# Segment 5, enlarged: a straight piece along the last edge into P3.
set origin 0.33, 0
set title "segment 5, enlarged (near P3)"
if (narrow) { set origin 0.5, 0.28; set title "segment 5, enlarged\n(near P3)" }
set xrange [-10.2:-8.6]
set xtics 0.4
set yrange [3.9:5.2]
set ylabel "y"
plot data index 6 using 1:2 with linespoints dt 2 lw 1 lc rgb grey pt 6 ps 1.2, \
     data index 6 using 1:2:(sprintf("P%d", $0)) with labels offset 0, 0.8, \
     for [i=0:4] data index i using 1:2 with lines lw 3 dt dash[i + 1] lc rgb colour[i + 1], \
     data index 5 using 1:2 with points pt 7 ps 1.2 lc rgb "black"

# Seen from above: the depth the front view leaves out.
set xtics autofreq
set origin 0.66, 0
set size 0.34, 0.38
if (narrow) { set origin 0, 0; set size 1, 0.27 }
set title "seen from above"
set ylabel "z (towards the camera)"
set xrange [-11.5:11.5]
set yrange [-2.6:2.6]
plot data index 6 using 1:3 with linespoints dt 2 lw 1 lc rgb grey pt 6 ps 1.2, \
     data index 6 using 1:3:(sprintf("P%d", $0)) with labels offset 0, 0.8, \
     for [i=0:4] data index i using 1:3 with lines lw 3 dt dash[i + 1] lc rgb colour[i + 1], \
     data index 5 using 1:3 with points pt 7 ps 1.2 lc rgb "black"
unset multiplot
