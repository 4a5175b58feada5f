# The knot vector of this curve and the basis functions over it: the knots are the whole
# numbers, each of the eight points of P0 P0 P0 P1 P2 P3 P3 P3 weighs a bump four knot spans
# wide, and where four bumps overlap, u = 0 to 5, the weights add up to 1: that is where the
# curve is. Below the axis, P1's bump is shown made of the four weights, one per knot span: P1
# is D, C, B and A of the segments over those spans in turn. Data: curve_data knots STEPS.
width = 880
height = 460
load "docs/figures/terminal.gp"
set title "Uniform knots -3, -2, ..., 8 and the weight of each point over them"
set xlabel "u (the curve runs from u = 0 to u = 5, one segment per knot span)"
set ylabel "weight"
set xrange [-3:8]
set yrange [-0.17:1.25]
set ytics 0, 0.2
set xtics 1
set grid xtics
unset key
set object 1 rect from 0, 0 to 5, 1.25 fc rgb "#eef6ee" fs solid noborder behind
# Each point in the colour the other plots give it; its copies told apart by their lines, which
# must stay apart on a phone: the copy nearest the curve's middle solid, the next long dashes,
# the outermost dots, the broken lines drawn thicker so that their gaps show.
array colour[4] = ["#E69F00", "#56B4E9", "#009E73", "#D55E00"]
array point[8] = [1, 1, 1, 2, 3, 4, 4, 4]
array dash[8] = [3, 2, 1, 1, 1, 1, 2, 3]
array thickness[8] = [3, 3, 2, 2, 2, 2, 3, 3]
# Point k's bump peaks on knot k - 2, at 2/3.
do for [k=1:8] { set label sprintf("P%d", point[k] - 1) at k - 2, 0.72 center \
                   tc rgb colour[point[k]] }
set label "sum of the weights: 1 on the curve's span" at 2.5, 1.12 center
set label "knots" at -2.85, 0.09 left
set label "P1's bump is" at -0.15, -0.1 right tc rgb colour[2]
do for [span=0:3] { set label sprintf("b%d", 3 - span) at span + 0.5, -0.1 center \
                      tc rgb colour[2] }
do for [k=-3:8] { set label "" at k, 0 point pt 9 ps 1.6 lc rgb "black" }
plot for [k=1:8] data using 1:(column(k + 1)) with lines lw thickness[k] dt dash[k] \
       lc rgb colour[point[k]], \
     data using 1:10 with lines lw 3 dt 2 lc rgb "black"
