# Three curves over the same four points: this program's (end points repeated), the textbook's
# clamped one (repeated knots: one Bezier segment) and the plain one (no repeats: it starts and
# ends inside the polygon). Each has its own colour, dash pattern and label on the curve.
# Data: curve_data compare STEPS.
set terminal pngcairo size 880,520 font "DejaVu Sans,11"
set title "Three cubic B-splines over P0 to P3, seen from the front"
set xlabel "x"
set ylabel "y"
set xrange [-12:12.5]
set yrange [-1:11.8]
set size ratio -1
set grid
unset key
grey = "#7a7a7a"
set style textbox opaque noborder
set label 1 "this program:\nends repeated" at -4.5, 7.6 center tc rgb "#009E73" boxed
set arrow 1 from -3.4, 7 to -1.3, 4.3 lc rgb "#009E73" lw 1.5
set label 2 "textbook clamped:\nknots repeated" at 4.6, 5.6 center tc rgb "#D55E00" boxed
set label 3 "no repeats: only the middle\nsegment of this program's" at 6.3, 3.4 center \
  tc rgb "#0072B2" boxed
set arrow 3 from 4, 3.8 to 1.8, 6.2 lc rgb "#0072B2" lw 1.5
plot data index 3 using 1:2 with linespoints dt 3 lw 1.5 lc rgb grey pt 6 ps 1.2, \
     data index 3 using 1:2:(sprintf("P%d", $0)) with labels offset 0, 1, \
     data index 2 using 1:2 with lines lw 9 lc rgb "#9f0072B2", \
     data index 0 using 1:2 with lines lw 3 dt 1 lc rgb "#009E73", \
     data index 1 using 1:2 with lines lw 2.5 dt 2 lc rgb "#D55E00"
