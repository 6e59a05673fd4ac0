# SPDX-License-Identifier: Apache-2.0
# Plots a talvo histogram file: boxes at the bin centres, one per bin.
# The file's two heading lines are gnuplot comments, so it is read as it is.
#
#   gnuplot -e "file='hist.txt'" plot-histogram.gp            -> hist.txt.png
#   gnuplot -e "file='hist.txt'; out='hist.svg'" plot-histogram.gp
#
# The x range runs from the first centre less a bin width to the last centre
# plus one, the width being the distance between neighbouring centres; a lone
# bin is drawn half as wide as its centre is far from zero (1 at zero).
if (!exists("file")) file = 'hist.txt'
if (!exists("out")) out = file . '.png'
if (strlen(out) > 4 && out[strlen(out)-3:] eq '.svg') {
    set terminal svg size 800,500 dynamic
} else {
    set terminal pngcairo size 800,500
}
set output out
set title file noenhanced
set xlabel 'bin centre'
set ylabel 'count'
set style fill solid 0.5 border -1
set yrange [0:*]
set offsets 0, 0, graph 0.05, 0
unset key

# stats leaves its variables undefined when the file holds no bin.
stats file using 1 nooutput
if (!exists("STATS_records") || STATS_records == 0) {
    # Only the heading lines: an empty frame.
    set xrange [-1:1]
    set yrange [0:1]
    set label 1 'no bins' at 0, 0.5 center
    plot 2 notitle
} else {
    first = STATS_min
    last = STATS_max
    width = STATS_records > 1 ? (last - first) / (STATS_records - 1) : (first == 0 ? 1 : abs(first) / 2)
    set boxwidth width absolute
    set xrange [first - width : last + width]
    plot file using 1:2 with boxes
}
