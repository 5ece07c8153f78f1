all:
 ; echo hi
