Old name
Old description
Ideal
1
water
0
0
