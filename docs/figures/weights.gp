# The four uniform cubic B-spline weights over one segment, their sum (always 1), and their
# values where a segment starts (t = 0) and where it ends (t = 1, the next one's start).
# Data: curve_data weights STEPS.
width = 760
height = 460
load "docs/figures/terminal.gp"
set title "The four weights of a segment's points, as t runs from 0 to 1"
set xlabel "t"
set ylabel "weight"
set xrange [-0.02:1.02]
set yrange [-0.03:1.12]
set key outside right
set grid
array colour[4] = ["#E69F00", "#56B4E9", "#009E73", "#D55E00"]
set label "1/6" at 0.025, 1.0/6 + 0.04
set label "4/6" at 0.025, 4.0/6 + 0.04
set label "0" at 0.025, 0.04
set label "start: 1/6, 4/6, 1/6, 0" at 0.03, 0.9
set label "end: 0, 1/6, 4/6, 1/6" at 0.97, 0.9 right
array dash[4] = [1, 2, 4, 5]
# Each line named beside itself, where no other line passes, not by colour alone.
set label "b0 (A)" at 0.27, 0.1 tc rgb colour[1]
set label "b1 (B)" at 0.15, 0.68 tc rgb colour[2]
set label "b2 (C)" at 0.85, 0.68 right tc rgb colour[3]
set label "b3 (D)" at 0.73, 0.1 right tc rgb colour[4]
set label "sum" at 0.5, 1.04 center
# Two weights meet at each end (b0 and b2 at t = 0, b1 and b3 at t = 1): the first of each pair
# is a wide ring around the second's dot, so both show.
# On a phone: the title on two lines, the key below, the labels apart.
if (narrow) {
  set title "The four weights of a segment's points,\nas t runs from 0 to 1"
  set key outside bottom center horizontal maxcols 3
  set label 4 "start: 1/6, 4/6, 1/6, 0" at 0.03, 0.92
  set label 5 "end: 0, 1/6, 4/6, 1/6" at 0.97, 0.82 right
  set label 7 "b1 (B)" at 0.2, 0.56 tc rgb colour[2]
  set label 8 "b2 (C)" at 0.8, 0.56 right tc rgb colour[3]
  set yrange [-0.03:1.12]
}
array mark[4] = [6, 6, 7, 7]
array size[4] = [2.4, 2.4, 1.2, 1.2]
plot data using 1:($2 + $3 + $4 + $5) with lines lw 2 dt 3 lc rgb "black" \
       title "b0 + b1 + b2 + b3", \
     for [i=1:4] data using 1:(column(i + 1)) with lines lw 2.5 dt dash[i] lc rgb colour[i] \
       title sprintf("b%d (%s)", i - 1, "ABCD"[i:i]), \
     for [i=1:4] data every ::0::0 using 1:(column(i + 1)) with points pt mark[i] ps size[i] \
       lw 2 lc rgb colour[i] notitle, \
     for [i=1:4] data using 1:(column(i + 1)) every ::200::200 with points pt mark[i] \
       ps size[i] lw 2 lc rgb colour[i] notitle
