#!/usr/bin/perl
# po4a's translated pages made ready for man and mandoc:
#   tidy.pl PAGE...
# no blank after a request and the date as it is written, for mandoc's lint; and in Chinese and
# Japanese, which leave no space between words, a break point (\:) between two of their
# characters, so that groff can end a line there without showing a space. No line starts with a
# closing mark or a small kana, or ends with an opening mark. The name line stays as it is, for
# whatis.
use strict;
use warnings;
use utf8;
use open qw(:std :encoding(UTF-8));

my $wide = qr/[\p{Han}\p{Hiragana}\p{Katakana}\x{3000}-\x{303F}\x{FF00}-\x{FFEF}\x{30FC}]/;
my $closing = qr/[、。，．：；！？」』）】〉》”’ー・…ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ\x{FF09}\x{FF0C}\x{FF0E}\x{FF1A}\x{FF1B}\x{FF01}\x{FF1F}]/;
my $opening = qr/[「『（【〈《“‘\x{FF08}]/;

for my $page (@ARGV) {
    open(my $in, '<', $page) or die "$page: $!";
    my @lines = <$in>;
    close($in);
    my $sections = 0;
    for (@lines) {
        s/^(\.[A-Z]+) $/$1/;
        s/^(\.TH .*? )(\d{4})\\-(\d\d)\\-(\d\d) /$1$2-$3-$4 /;
        $sections++ if /^\.SH /;
        next if /^[.']/ || $sections < 2;
        s/(?<=$wide)(?<!$opening)(?=$wide)(?!$closing)/\\:/g;
    }
    open(my $out, '>', $page) or die "$page: $!";
    print $out @lines;
    close($out);
}
