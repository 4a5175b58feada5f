# Each of the curve's five segments drawn the same way in every plot that shows it: a colour
# colour-blind readers can tell apart, and a dash pattern of its own too. Segment 3, the longest,
# is solid, so that it cannot be taken for the polygon's thin dashes; the short segment 1 takes
# the dots. Loaded by the plots after terminal.gp.
array colour[5] = ["#E69F00", "#56B4E9", "#009E73", "#0072B2", "#D55E00"]
array dash[5] = [3, 2, 1, 4, 5]
