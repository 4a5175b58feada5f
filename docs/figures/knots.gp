# The knot vector of this curve and the basis functions over it: the knots are the whole
# numbers, each point of the sequence read (for four points the eight of P0 P0 P0 P1 P2 P3 P3
# P3) weighs a bump four knot spans wide, and where four bumps overlap, u = 0 to the number of
# segments, the weights add up to 1: that is where the curve is. Below the axis, P1's bump is
# shown made of the four weights, one per knot span: P1 is D, C, B and A of the segments over
# those spans in turn. Data: curve_data knots STEPS: u, a column per point read, their sum.
width = 880
height = 460
load "docs/figures/terminal.gp"
load "docs/figures/curve_counts.gp"
first_knot = -3
last_knot = segment_count + 3
read = point_count + 4 # the points read in a row, each end point three times
set title sprintf("Uniform knots %d, %d, ..., %d and the weight of each point over them", \
                  first_knot, first_knot + 1, last_knot)
set xlabel sprintf("u (the curve runs from u = 0 to u = %d, one segment per knot span)", \
                   segment_count)
set ylabel "weight"
set xrange [first_knot:last_knot]
set yrange [-0.17:1.25]
set ytics 0, 0.2
set xtics 1
set grid xtics
unset key
set object 1 rect from 0, 0 to segment_count, 1.25 fc rgb "#eef6ee" fs solid noborder behind
# Each point in the colour the other plots give it; its copies told apart by their lines, which
# must stay apart on a phone: the copy nearest the curve's middle solid, the next long dashes,
# the outermost dots, the broken lines drawn thicker so that their gaps show.
# Entry k of the sequence (from 1) is control point point(k); its copy's place counted from the
# nearer end of the sequence, 1 for the outermost.
point(k) = k <= 3 ? 0 : k >= read - 2 ? last_point : k - 3
from_end(k) = k < read + 1 - k ? k : read + 1 - k
dash(k) = from_end(k) <= 2 ? 4 - from_end(k) : 1
thickness(k) = from_end(k) <= 2 ? 3 : 2
# Point k's bump peaks on knot k - 2, at 2/3.
do for [k=1:read] { set label sprintf("P%d", point(k)) at k - 2, 0.72 center \
                      tc rgb point_colour(point(k)) }
set label "sum of the weights: 1 on the curve's span" at 2.5, 1.12 center
set label "knots" at -2.85, 0.09 left
set label "P1's bump is" at -0.15, -0.1 right tc rgb point_colour(1)
do for [span=0:3] { set label sprintf("b%d", 3 - span) at span + 0.5, -0.1 center \
                      tc rgb point_colour(1) }
do for [k=first_knot:last_knot] { set label "" at k, 0 point pt 9 ps 1.6 lc rgb "black" }
plot for [k=1:read] data using 1:(column(k + 1)) with lines lw thickness(k) dt dash(k) \
       lc rgb point_colour(point(k)), \
     data using 1:(column(read + 2)) with lines lw 3 dt 2 lc rgb "black"
