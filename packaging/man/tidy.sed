# po4a's pages as mandoc's lint reads them: no blank after a request, the date as it is written.
s/^\(\.[A-Z][A-Z]*\) $/\1/
/^\.TH /s/ \([0-9]\{4\}\)\\-\([0-9][0-9]\)\\-\([0-9][0-9]\) / \1-\2-\3 /
# Chinese and Japanese lines are long without a space in them: a new input line at each break
# point (\:), joined to the next without a space (\c).
s/\\:\([^ ]\)/\\:\\c\
\1/g
