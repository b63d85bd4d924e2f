1.0 	
  name  
desc	
{X}
pkg 
2  items
  a  

0
0