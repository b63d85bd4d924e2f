1.0
Default
Benzene and toluene
{7B4F05AB-1970-43BC-AF2F-FDD4D6227667}
Ideal
2
benzene
toluene
2
Vapor
Liquid
0
