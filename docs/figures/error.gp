# The largest gap between the drawn polyline and the curve, for each level of detail L, on
# logarithmic axes, beside a line falling as 1/L^2 from the gap at L = 2: the measured gaps
# follow it. Data: curve_data error LEVEL.
set terminal pngcairo size 760,420 font "DejaVu Sans,11"
set title "The largest gap between the straight pieces and the curve"
set xlabel "level of detail L (samples per segment), logarithmic"
set ylabel "largest gap (units of the points' coordinates)"
stats data every ::0::0 using 2 nooutput
atTwo = STATS_min
set logscale xy
set xtics (2, 3, 5, 10, 20, 30)
set grid
set key top right
set xrange [1.8:34]
plot atTwo * (2 / x)**2 with lines lw 1.5 dt 2 lc rgb "#7a7a7a" title "falling as 1/L²", \
     data using 1:2 with linespoints lw 2 pt 7 ps 0.8 lc rgb "#0072B2" title "measured", \
     data using 1:($1 == 2 || $1 == 5 || $1 == 20 ? $2 : NaN): \
       (sprintf("L = %d: %.3f", $1, $2)) with labels offset 5, 0.8 point pt 6 ps 2 notitle
