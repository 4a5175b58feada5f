# The largest gap between the drawn polyline and the curve, for each level of detail L: it
# shrinks about as 1/L^2. Data: curve_data error LEVEL.
set terminal pngcairo size 760,420 font "DejaVu Sans,11"
set title "The largest gap between the straight pieces and the curve"
set xlabel "level of detail L (samples per segment)"
set ylabel "largest gap, world units"
set logscale y
set grid
unset key
set xrange [1:31]
plot data using 1:2 with linespoints lw 2 pt 7 ps 0.8 lc rgb "#0072B2", \
     data using 1:($1 == 2 || $1 == 5 || $1 == 20 ? $2 : NaN): \
       (sprintf("L = %d: %.3f", $1, $2)) with labels offset 5, 0.8 point pt 6 ps 2
