#!/usr/bin/env perl
# SPDX-License-Identifier: Apache-2.0
# Checks that files hold whole records of talvo's output and nothing else:
# each record at most 80 characters, opening with a blank, ended by CR LF,
# and the file ending with a record's end. With --histogram, the file is a
# histogram: its two heading lines, then bins of a 24-character centre and a
# 12-character count.
#   usage: whole_records.pl [--histogram] FILE...
# Prints what is wrong and exits 1; silent with 0 when every file is whole.
use strict;
use warnings;

my $histogram = @ARGV && $ARGV[0] eq '--histogram' ? shift @ARGV : '';
my $faults = 0;
for my $file (@ARGV) {
    open(my $in, '<:raw', $file) or do { print "$file: cannot read it\n"; $faults++; next };
    local $/;
    my $bytes = <$in> // '';
    close $in;
    if ($bytes ne '' && substr($bytes, -2) ne "\r\n") {
        print "$file: ends inside a record\n";
        $faults++;
        next;
    }
    my @records = split /\r\n/, $bytes;
    for my $i (0 .. $#records) {
        my $record = $records[$i];
        my $whole = $record =~ /\A [^\r\n]{0,79}\z/;
        if ($histogram) {
            my @headings = (" # talvo dei dati", "  # <y>                           N_y");
            $whole = $i < 2 ? $record eq $headings[$i] : $record =~ /\A[ 0-9.+\-E]{24} {0,11}\d{1,11}\z/ && length($record) == 36;
        }
        next if $whole;
        printf "%s: record %d is not whole: %s\n", $file, $i + 1, $record;
        $faults++;
        last;
    }
}
exit($faults > 0);
