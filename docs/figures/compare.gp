# Three curves over the same four points: this program's (end points repeated), the textbook's
# clamped one (repeated knots: one Bezier segment) and the plain one (no repeats: it starts and
# ends inside the polygon). Each has its own colour, dash pattern and label on the curve.
# Data: curve_data compare STEPS.
width = 880
height = 520
narrow_height = 426 # the axes keep their scale: no room to add
load "docs/figures/terminal.gp"
load "docs/figures/curve_counts.gp"
set title sprintf("Three cubic B-splines over P0 to P%d, seen from the front", last_point)
set xlabel "x"
set ylabel "y"
stats [*:*][*:*] data index 3 using 1:2 nooutput
set xrange [range_low(-12, 12.5, STATS_min_x, STATS_max_x, 2): \
            range_high(-12, 12.5, STATS_min_x, STATS_max_x, 2)]
set yrange [range_low(-1, 11.8, STATS_min_y, STATS_max_y, 1.8): \
            range_high(-1, 11.8, STATS_min_y, STATS_max_y, 1.8)]
set size ratio -1
set grid
unset key
grey = "#7a7a7a"
set style textbox opaque noborder
# Each label's arrow ends where its curve runs alone; the band, which is the middle of this
# program's curve, is drawn last and translucent, so that it shows over the green beneath it.
set label 1 "this program:\nends repeated" at -9, 0.6 center tc rgb "#009E73" boxed
set arrow 1 from -7.6, 1.3 to -5.9, 2.15 lc rgb "#009E73" lw 1.5
set label 2 "textbook clamped:\nknots repeated" at 7.5, 6.4 center tc rgb "#D55E00" boxed
set arrow 2 from 7.3, 7.2 to 7, 8.95 lc rgb "#D55E00" lw 1.5
set label 3 "no repeats: only the middle\nsegment of this program's" at 1.5, 1.2 center \
  tc rgb "#0072B2" boxed
set arrow 3 from -1.3, 1.8 to -4, 2.45 lc rgb "#0072B2" lw 1.5
plot data index 3 using 1:2 with linespoints dt 3 lw 1.5 lc rgb grey pt 6 ps 1.2, \
     data index 3 using 1:2:(sprintf("P%d", $0)) with labels offset 0, 1, \
     data index 0 using 1:2 with lines lw 3 dt 1 lc rgb "#009E73", \
     data index 1 using 1:2 with lines lw 2.5 dt 2 lc rgb "#D55E00", \
     data index 2 using 1:2 with lines lw 9 lc rgb "#a00072B2"
