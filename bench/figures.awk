# SPDX-License-Identifier: GPL-3.0-or-later
# Turns the benchmarks' CSV output (medians of repetitions) into the figures of bench/README.md,
# each beside its floor from the same run.
#   awk -F, -f figures.awk core.csv ui.csv
function micros(value, unit) {
    if (unit == "ns") return value / 1000
    if (unit == "ms") return value * 1000
    if (unit == "s") return value * 1000000
    return value
}
# Each file has its own header: the counters' columns are the first benchmark's.
$1 == "name" {
    delete column
    for (i = 1; i <= NF; i++) {
        field = $i
        gsub(/"/, "", field)
        column[field] = i
    }
    next
}
$1 ~ /_median"$/ {
    name = $1
    gsub(/"/, "", name)
    sub(/_median$/, "", name)
    sub(/\/real_time$/, "", name)
    sub(/\/manual_time$/, "", name)
    sub(/\/iterations:[0-9]+/, "", name)
    time[name] = micros($column["real_time"], $column["time_unit"])
    rate[name] = $column["bytes_per_second"]
    if ("peakPerLargest" in column) {
        peak[name] = $column["peakPerLargest"]
        held[name] = $column["heldPerLargest"]
        over[name] = $column["peakOverLargestMiB"]
    }
    order[++count] = name
}
END {
    worstSplit = 0
    print "line splitting beside a bare memchr count of CRs (ratio = splitter's time / memchr's, target <= 1.5):"
    for (i = 1; i <= count; i++) {
        n = order[i]
        if (n !~ /^readLines\//) continue
        shape = substr(n, length("readLines/") + 1)
        scan = rate["memchrScan/" shape]
        views = rate["lineReader/" shape]
        printf "  %-14s memchr %6.0f MB/s   readLines %6.0f MB/s (%4.2fx)   LineReader %6.0f MB/s (%4.2fx)\n",
            shape, scan / 1e6, rate[n] / 1e6, scan / rate[n], views / 1e6, scan / views
        if (scan / rate[n] > worstSplit) worstSplit = scan / rate[n]
        if (scan / views > worstSplit) worstSplit = scan / views
    }
    worstPeak = -1
    print "one load's peak memory beside its largest file, 64 MiB (target: at most 4 MiB over it):"
    for (i = 1; i <= count; i++) {
        n = order[i]
        if (n !~ /^loadFootprint\//) continue
        printf "  %-12s peak %6.4f x the file, %5.2f MiB over it; kept afterwards %6.4f x; %6.1f ms\n",
            substr(n, length("loadFootprint/") + 1), peak[n], over[n], held[n], time[n] / 1000
        if (over[n] > worstPeak) worstPeak = over[n]
    }
    print "loadTest, 40 questions at each line length (linear: the same MB/s at every size):"
    for (i = 1; i <= count; i++) {
        n = order[i]
        if (n !~ /^loadTest\//) continue
        printf "  %-20s %12.1f us   %8.0f MB/s\n", substr(n, length("loadTest/") + 1), time[n], rate[n] / 1e6
    }
    print "one Button5 press and one answer press (target: one press under 1 ms):"
    for (i = 1; i <= count; i++) {
        n = order[i]
        if (n !~ /^pressPair\//) continue
        printf "  %-20s %8.0f us a pair   %8.0f us a press\n", substr(n, length("pressPair/") + 1), time[n], time[n] / 2
    }
    print "the longest question shown (Button5) and its longest choice answered (Button1), clicked and painted:"
    for (i = 1; i <= count; i++) {
        n = order[i]
        if (n !~ /^hugeText\//) continue
        printf "  %-24s %10.1f ms\n", substr(n, length("hugeText/") + 1) " MiB", time[n] / 1000
    }
    if ("createWindows" in time)
        printf "createWindows + first paint + destroyWindows: %.1f ms\n", time["createWindows"] / 1000
    paintRatio = -1
    if ("firstPaint/program" in time && "firstPaint/stockWidgets" in time) {
        paintRatio = time["firstPaint/program"] / time["firstPaint/stockWidgets"]
        printf "Return in the open dialog to the main window painted: %.2f ms, stock widgets %.2f ms, ratio %.2f (target <= 1.1)\n",
            time["firstPaint/program"] / 1000, time["firstPaint/stockWidgets"] / 1000, paintRatio
    }
    print "against the floors:"
    if (worstSplit > 0)
        printf "  line splitting, worst shape:   %5.2fx a bare memchr count  (target <= 1.5)\n", worstSplit
    if (worstPeak >= 0)
        printf "  load peak, worst shape:        largest file + %.2f MiB     (target <= + 4 MiB)\n", worstPeak
    if (paintRatio >= 0)
        printf "  first paint after the dialog:  %5.2fx stock widgets         (target <= 1.1)\n", paintRatio
}
