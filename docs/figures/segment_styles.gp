# Each of the curve's segments drawn the same way in every plot that shows it: a colour
# colour-blind readers can tell apart, and a dash pattern of its own too, taken in turn when
# there are more than eight. Segment 3, the longest of the shipped curve, is solid, so that it
# cannot be taken for the polygon's thin dashes; the short segment 1 takes the dots. Loaded by
# the plots after terminal.gp.
array colour[8] = ["#E69F00", "#56B4E9", "#009E73", "#0072B2", "#D55E00", "#CC79A7", "#7a4a00", \
                   "#999933"]
array dash[8] = [3, 2, 1, 4, 5, 2, 4, 3]
segment_colour(i) = colour[1 + (i - 1) % 8] # segment i, counted from 1
segment_dash(i) = dash[1 + (i - 1) % 8]
