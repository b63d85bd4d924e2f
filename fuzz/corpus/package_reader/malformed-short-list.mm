1.0
n
d
{C}
pkg
3
a
b
