# The four uniform cubic B-spline weights over one segment. Data: curve_data weights STEPS.
set terminal pngcairo size 720,420 font "DejaVu Sans,11"
set title "The four weights of a segment's points, as t runs from 0 to 1"
set xlabel "t"
set ylabel "weight"
set xrange [0:1]
set yrange [0:0.8]
set key outside right
set grid
plot data using 1:2 with lines lw 2 title "b0 (A)", \
     data using 1:3 with lines lw 2 title "b1 (B)", \
     data using 1:4 with lines lw 2 title "b2 (C)", \
     data using 1:5 with lines lw 2 title "b3 (D)"
