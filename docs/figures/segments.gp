# The curve seen from the front (x across, y up), each segment in its own colour, with the
# joins marked and the control polygon behind. Data: curve_data curve LEVEL.
set terminal pngcairo size 720,480 font "DejaVu Sans,11"
set title "The five segments of the curve (front view)"
set xlabel "x"
set ylabel "y"
set size ratio -1
set key outside right
set grid
plot data index 6 using 1:2 with linespoints dt 2 lc rgb "#4d0080" pt 6 ps 1.5 \
       title "control polygon", \
     for [i=0:4] data index i using 1:2 with lines lw 3 title sprintf("segment %d", i + 1), \
     data index 5 using 1:2 with points pt 7 ps 1.5 lc rgb "black" title "joins"
