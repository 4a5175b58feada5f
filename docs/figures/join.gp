# The join of segments 2 and 3 up close, in the x-y plane: each segment on its own stretch, and
# its formula carried on past the join, where it stays on the other segment a while, since the
# two share the place, the direction and the bend there. Each segment is drawn as the picture of
# all five draws it; each formula carried on, thin, in a darker shade of its colour, dotted for
# segment 2 and dash-dot for segment 3, so that the two can be told apart without colour.
# Data: curve_data join STEPS.
width = 760
height = 460
narrow_height = 640 # room for the key of five lines below the x label
load "docs/figures/terminal.gp"
load "docs/figures/segment_styles.gp"
set title "Segment 2 hands over to segment 3: the join up close (x-y)"
set xlabel "x"
set ylabel "y"
set size ratio -1
set xrange [-0.5:11]
set yrange [3.5:10.2]
set key inside right bottom box opaque
set grid
array darker[2] = ["#1d6d9c", "#006446"] # segments 2 and 3's colours, darker
set label "segment 2" at 6.2, 9.9 center tc rgb colour[2]
set label "segment 3" at 1.6, 6.9 right tc rgb colour[3]
set label "the join" at 4.3, 8.1 left
# On a phone: the title on two lines, the key below.
if (narrow) {
  set title "Segment 2 hands over to segment 3:\nthe join up close (x-y)"
  set key outside bottom center vertical maxrows 5
}
plot data index 0 using 1:2 with lines lw 4 dt dash[2] lc rgb colour[2] \
       title "segment 2, t = 1/2 to 1", \
     data index 1 using 1:2 with lines lw 4 dt dash[3] lc rgb colour[3] \
       title "segment 3, t = 0 to 1/2", \
     data index 2 using 1:2 with lines lw 2 dt 3 lc rgb darker[1] \
       title "segment 2's formula past t = 1", \
     data index 3 using 1:2 with lines lw 2 dt 4 lc rgb darker[2] \
       title "segment 3's formula before t = 0", \
     data index 4 using 1:2 with points pt 7 ps 1.6 lc rgb "black" title "the join"
