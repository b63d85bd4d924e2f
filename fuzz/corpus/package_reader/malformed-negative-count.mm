1.0
n
d
{C}
pkg
-1
0
0
