# Turns the benchmarks' CSV output (medians of repetitions) into the figures of bench/README.md.
#   awk -F, -f figures.awk core.csv ui.csv
function micros(value, unit) {
    if (unit == "ns") return value / 1000
    if (unit == "ms") return value * 1000
    if (unit == "s") return value * 1000000
    return value
}
$1 ~ /_median"$/ {
    name = $1
    gsub(/"/, "", name)
    sub(/_median$/, "", name)
    sub(/\/real_time$/, "", name)
    sub(/\/manual_time$/, "", name)
    time[name] = micros($3, $5)
    rate[name] = $6
    order[++count] = name
}
END {
    print "line splitting beside a bare memchr scan for CR (target: within 2x; ratio = memchr / splitter):"
    for (i = 1; i <= count; i++) {
        n = order[i]
        if (n !~ /^readLines\//) continue
        shape = substr(n, length("readLines/") + 1)
        scan = rate["memchrScan/" shape]
        views = rate["lineReader/" shape]
        printf "  %-14s memchr %6.0f MB/s   readLines %6.0f MB/s (%5.1fx)   LineReader %6.0f MB/s (%4.1fx)\n",
            shape, scan / 1e6, rate[n] / 1e6, scan / rate[n], views / 1e6, scan / views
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
        sub(/\/iterations:[0-9]+/, "", n)
        printf "  %-24s %10.1f ms\n", substr(n, length("hugeText/") + 1) " MiB", time[order[i]] / 1000
    }
    if ("createWindows" in time)
        printf "createWindows + first paint + destroyWindows: %.1f ms\n", time["createWindows"] / 1000
    if ("firstPaint/program" in time && "firstPaint/stockWidgets" in time)
        printf "Return in the open dialog to the main window painted: %.2f ms, stock widgets %.2f ms, ratio %.2f (target <= 1.1)\n",
            time["firstPaint/program"] / 1000, time["firstPaint/stockWidgets"] / 1000,
            time["firstPaint/program"] / time["firstPaint/stockWidgets"]
}
