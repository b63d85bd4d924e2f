1.0
n
d
{C}
pkg
many
